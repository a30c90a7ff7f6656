/*
 * Tests what rename methods have in common, using TUpperMethod, a tiny method defined here, and
 * then the method that sets an item's output folder. ExecuteAlone decides whether Apply runs;
 * Apply walks the selected items, and the edited work text goes back into NewName according to
 * ApplyTo. Other tests cover the keys kept in JSON and legacy text and the helpers for line breaks
 * and arrays. The output folder tests look at NewPath instead of NewName.
 */
#include "engine/BatchMethod.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "metadata/MetaData.h"
#include "base/StatusCodes.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

// Upper-cases the work text of every selected item and records what it was asked to do.
class TUpperMethod : public TBatchMethod {
 public:
  std::string GetDisplayName() const override { return "Upper"; }
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override {
    // Counted before the walk, so a test can tell that Apply was never entered from a walk that
    // selected nothing.
    ++applied;
    // With a status other than OK the walk puts that code on the selected items instead of editing
    // them, which is what ExecuteAndStatusGates relies on.
    ForEachSelected(items, context.Progress, status, [&](TRenInfo& item, int) {
      std::string text = GetWorkText(item, ApplyTo);
      // Only ASCII letters change: 'a' is 97 and becomes 65, 'A'. Bytes of multi-byte characters
      // pass through as they are.
      for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      SetWorkText(item, ApplyTo, text);
    });
  }
  // Keeping the value of "x" shows that the parsed legacy text reached the derived class.
  void LoadFromStrings(const TNameValueList& list) override { loaded = list.Get("x"); }
  void SaveToStrings(TNameValueList&) const override {}
  std::string GetMethodName() const override { return "upper"; }
  std::string GetTagText() const override { return {}; }
  // Returns null, so this class does not fit a test that needs a copy of the method.
  std::unique_ptr<TBatchMethod> Clone() const override { return nullptr; }

  TApplyTo ApplyTo = TApplyTo::Name;
  // Plays the part of a validation result; a test sets it before executing.
  int status = kStatusOK;
  int applied = 0;
  std::string loaded;
};

using Items = test::TTestItems;

TEST(BatchMethod, ApplyToTexts) {
  // Reading ignores letter case and takes an empty text as Name, while writing gives lower case.
  EXPECT_EQ(StrToApplyTo("NameAndExtension"), TApplyTo::NameAndExtension);
  EXPECT_EQ(StrToApplyTo(""), TApplyTo::Name);
  EXPECT_EQ(StrToApplyTo("EXTENSION"), TApplyTo::Extension);
  EXPECT_EQ(ApplyToToStr(TApplyTo::Extension), "extension");
  try {
    StrToApplyTo("both");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "ApplyTo not recognized (both)");
  }
  // The cast makes a value that has no text, which must throw instead of writing something
  // unreadable.
  EXPECT_THROW(ApplyToToStr(static_cast<TApplyTo>(7)), Exception);
}

TEST(BatchMethod, WorkTextByApplyTo) {
  Items items;
  TRenInfo& file = items.Add("/p/my.photo.jpg");
  TRenInfo& folder = items.Add("/p/my.folder", false);
  // The last dot divides the name, so "my.photo.jpg" gives "my.photo" and "jpg", and the dot
  // itself stays in place on writing back.
  struct Case {
    TApplyTo applyTo;
    const char* fileText;
    const char* fileAfter;  // the work text upper-cased and written back
  } cases[] = {
      {TApplyTo::Name, "my.photo", "MY.PHOTO.jpg"},
      {TApplyTo::Extension, "jpg", "my.photo.JPG"},
      {TApplyTo::NameAndExtension, "my.photo.jpg", "MY.PHOTO.JPG"},
  };
  for (const Case& c : cases) {
    // The names are reset because the previous case left them in upper case.
    file.NewName = "my.photo.jpg";
    folder.NewName = "my.folder";
    TUpperMethod method;
    method.ApplyTo = c.applyTo;
    EXPECT_EQ(GetWorkText(file, c.applyTo), c.fileText);
    test::ExecuteAlone(method, items.list);
    EXPECT_EQ(file.NewName, c.fileAfter);
    EXPECT_EQ(folder.NewName, "MY.FOLDER");  // a folder is always edited whole
  }
  // The second write-back keeps the original extension, not the new name's.
  file.NewName = "x.png";
  // The item was added as "my.photo.jpg", so "png" gives way to "jpg" here; SetWorkText below
  // keeps whatever extension the new name has by then.
  SetWorkTextWithOriginalExt(file, TApplyTo::Name, "new");
  EXPECT_EQ(file.NewName, "new.jpg");
  SetWorkText(file, TApplyTo::Name, "newer");
  EXPECT_EQ(file.NewName, "newer.jpg");
  // An empty extension removes only the letters; the dot remains.
  SetWorkText(file, TApplyTo::Extension, "");
  EXPECT_EQ(file.NewName, "newer.");
}

TEST(BatchMethod, ExecuteAndStatusGates) {
  Items items;
  TRenInfo& a = items.Add("/p/a.txt");
  TRenInfo& b = items.Add("/p/b.txt");
  TUpperMethod method;
  test::ExecuteAlone(method, {});
  method.Active = false;
  test::ExecuteAlone(method, items.list);
  // One check covers both runs above: neither an empty list nor an inactive method may reach
  // Apply.
  EXPECT_EQ(method.applied, 0);

  // A failed validation reaches only the selected items that hold no error yet.
  method.Active = true;
  method.status = kStatusInvalidTag;
  // Set beforehand to show that the first error on an item is kept and not overwritten by a later
  // one.
  b.SetErrorCode(kStatusInvalidRegex);
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidTag);
  EXPECT_EQ(b.ErrorCode(), kStatusInvalidRegex);
  EXPECT_EQ(a.NewName, "a.txt");

  method.status = kStatusOK;
  method.Condition.SetActive(true);
  method.Condition.SetPattern("b");
  // Equals compares the whole text, and "b" matches "b.txt", so the extension is not part of what
  // is compared.
  method.Condition.SetMatchType(TConditionMatchType::Equals);
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.NewName, "a.txt");
  EXPECT_EQ(b.NewName, "B.txt");
}

TEST(BatchMethod, JsonAndLegacyText) {
  TUpperMethod method;
  // Description and condition are left out while unset, and this class adds no keys of its own.
  EXPECT_EQ(method.SaveToJSON().dump(), R"({"methodname":"upper","active":true})");
  method.Description = "d";
  method.Condition.SetActive(true);
  method.Condition.SetPattern("x");
  const TJson saved = method.SaveToJSON();
  EXPECT_EQ(saved["description"], "d");
  ASSERT_TRUE(saved.contains("condition"));

  TUpperMethod loaded;
  loaded.LoadFromJSON(saved);
  EXPECT_EQ(loaded.Description, "d");
  EXPECT_TRUE(loaded.Condition.Active());
  EXPECT_EQ(loaded.Condition.Pattern(), "x");
  // Loading an empty object resets the description to empty, so a method that is reused does not
  // keep values from an earlier load.
  loaded.LoadFromJSON(TJson::object());
  EXPECT_TRUE(loaded.Active);
  EXPECT_EQ(loaded.Description, "");

  loaded.LoadFromText(R"(methodname:"trim";methoddescription:"x";x:"y";)");
  EXPECT_TRUE(loaded.Active);
  EXPECT_EQ(loaded.Description, "x");
  EXPECT_EQ(loaded.loaded, "y");
  // "active" is read as off from "0"; the text before this one had no such key and left the method
  // active.
  loaded.LoadFromText(R"(methodname:"trim";active:"0";)");
  EXPECT_FALSE(loaded.Active);
}

TEST(BatchMethod, LineBreaksAndArrays) {
  // CR and LF are escaped one by one by their codes, 13 and 10, so either kind of break can be
  // restored exactly.
  EXPECT_EQ(EscapeLineBreaks("a\r\nb\n"), "a$?$13$:$$?$10$:$b$?$10$:$");
  // The trailing "$?$1" looks like the start of an escape but is never completed, so it has to
  // come back unchanged.
  EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks("a\r\nb\n$?$1")), "a\r\nb\n$?$1");
  const TJson array = StringsToJSONArray({"x", "", "y"});
  EXPECT_EQ(JSONArrayToStrings(&array), (std::vector<std::string>{"x", "", "y"}));
  // A null pointer stands for a missing key and gives an empty list.
  EXPECT_TRUE(JSONArrayToStrings(nullptr).empty());
}

TEST(BatchMethodOutputFolder, ResolvesAgainstEachItemsFolder) {
  struct Case {
    const char* outputFolder;
    const char* newPath;
  } cases[] = {
      {"sorted", "/p/sorted"},
      {"../out", "/out"},
      {"..\\out", "/out"},
      {"/mnt/out", "/mnt/out"},
      {"", "/p/"},
      {"./a/./b/..", "/p/a"},
  };
  // Relative folders start from the item's own "/p", backslashes count as separators, and an
  // absolute folder replaces the path. In "./a/./b/.." the single dots drop out and ".." cancels
  // "b", leaving "/p/a". An empty setting leaves the item where it is.
  for (const Case& c : cases) {
    Items items;
    TRenInfo& item = items.Add("/p/a.txt");
    TBatchMethodOutputFolder method;
    method.OutputFolder = c.outputFolder;
    test::ExecuteAlone(method, items.list);
    EXPECT_EQ(item.NewPath, c.newPath) << c.outputFolder;
  }

  Items items;
  TRenInfo& ok = items.Add("/p/a.txt");
  TRenInfo& failed = items.Add("/p/b.txt");
  failed.SetErrorCode(kStatusFileExists);
  TBatchMethodOutputFolder method;
  // The tag is not closed, so the text is invalid and the items without an earlier error are
  // marked.
  method.OutputFolder = "<Name";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(ok.ErrorCode(), kStatusInvalidTag);
  EXPECT_EQ(failed.ErrorCode(), kStatusFileExists);

  TBatchMethodOutputFolder copy;
  copy.LoadFromJSON(TBatchMethodOutputFolder().SaveToJSON());
  EXPECT_EQ(copy.GetMethodName(), "outputfolder");
}

// A folder name that values make is never "." or "..": a tag value cannot lead out of the folders the text
// fixes (an MP3 whose artist is ".." must not land in ~/.config/autostart), while the text's own ".." counts.
TEST(BatchMethodOutputFolder, ValuesNeverLeadOutOfTheFixedFolders) {
  // The check is on the finished folder name: "<Dot><Dot>" makes ".." from two harmless values and
  // becomes "--", while "x<Artist>" gives "x..", an ordinary name that stays. ".config" is kept
  // too. With "." or nothing as the replacement the name would still be unusable, so that folder
  // is dropped, as in "/p/out/x".
  const struct {
    const char* outputFolder;
    const char* replaceChar;
    const char* newPath;
  } cases[] = {
      {"/home/u/Music/<Artist>/<Album>/<Title>/", "-", "/home/u/Music/--/.config/autostart/"},
      {"<Artist>\\<Dot>/x<Artist>", "_", "/p/__/_/x.."},
      {"out/<Dot><Dot>/<Album>", "-", "/p/out/--/.config"},
      {"../<Album>", "-", "/.config"},
      {"out/<Artist>/<Dot>/x", ".", "/p/out/x"},
      {"out/<Artist>/x", "", "/p/out/x"},
  };
  for (const auto& c : cases) {
    Items items;
    TRenInfo& item = items.Add("/p/a.mp3");
    item.SetMetaData(std::make_unique<TMetaData>());
    item.MetaData()->AddValue("artist", "..");
    item.MetaData()->AddValue("album", ".config");
    item.MetaData()->AddValue("title", "autostart");
    item.MetaData()->AddValue("dot", ".");
    TBatchMethodOutputFolder method;
    method.OutputFolder = c.outputFolder;
    TRunSettings settings;
    // The replacement character comes from the run's settings and not from the method, so it is
    // passed to ExecuteAlone.
    settings.ReplaceChar = c.replaceChar;
    test::ExecuteAlone(method, items.list, settings);
    EXPECT_EQ(item.NewPath, c.newPath) << c.outputFolder << " " << c.replaceChar;
  }
}

}  // namespace
}  // namespace qorv
