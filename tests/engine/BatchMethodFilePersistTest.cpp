/*
 * Checks that a batch job survives being saved to a file and read back, and that a bad file is
 * refused as a whole. Files are read in two forms, JSON and an older INI-like text, while saving
 * produces JSON. Loads go into a TCallerState, whose values differ from the loader's defaults, so
 * a test can tell what the file set from what it left alone. Loading appends to the methods
 * already there, so round-trip tests empty the list first. LoadError runs the failing cases and
 * compares the caller's state before and after.
 */
#include "engine/BatchMethodFilePersist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/Errors.h"
#include "base/ResourceStrings.h"
#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethod_Add.h"
#include "engine/BatchMethod_List.h"
#include "engine/BatchMethod_ListReplace.h"
#include "engine/BatchMethod_NewName.h"
#include "engine/BatchMethod_RemovePattern.h"
#include "engine/BatchMethod_Replace.h"
#include "engine/NameCollisionRule.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// What a caller holds before loading: one method and settings unlike any file's.
struct TCallerState : TBatchJob {
  TCallerState() {
    Rule = std::make_shared<TNameCollisionRuleIgnore>();
    BatchMode = TBatchMode::Copy;
    OutputFolder = "/keep";
    Settings.PairRename = false;
    Methods.push_back(std::make_shared<TBatchMethodNewName>());
    // A load is expected to put a new rule in place, not to edit this one: with a file that names
    // no separator or pattern, the tests want "_" and an empty pattern. "#" or "p" in a summary
    // would mean the old rule lived on.
    Rule->Separator = "#";
    Rule->Pattern = "p";
  }
  // Without this, the method pushed by the constructor stays at index 0 and the loaded ones follow
  // it, so sizes, indexes and a second save would not match the file.
  void ClearMethods() { Methods.clear(); }

  // The object passes itself as the job to fill, so the checks read the very fields the loader
  // wrote.
  void Load(const std::filesystem::path& file) {
    TBatchMethodPersist::LoadFromFile(file.string(), *this);
  }
  // Rule, separator, pattern, batch mode, output folder and pair renaming in one line.
  std::string Summary() const {
    // An empty pattern leaves two bars side by side, as in "fail|_||Copy|/keep|single". Rule is
    // dereferenced here, so it must not be null.
    return std::string(TNameCollisionRuleManager::FindByRule(*Rule).Id) + "|" + Rule->Separator + "|" + Rule->Pattern + "|" +
           BatchModeToStr(BatchMode) + "|" +
           OutputFolder + "|" + (Settings.PairRename ? "pair" : "single");
  }
  // Everything the caller holds, for comparing before and after.
  std::string Dump() const {
    // Methods are compared through their saved JSON, so a change in their number, order or any
    // saved key shows, while a method swapped for an equal one does not.
    std::string text = Summary();
    for (const auto& method : Methods) text += "\n" + method->SaveToJSON().dump();
    return text;
  }
};

// A job of Methods and Rule with the settings a file holds.
TBatchJob JobOf(const TBatchMethods& methods, std::shared_ptr<TNameCollisionRule> rule, TBatchMode mode,
                std::string outputFolder, bool pairRename) {
  TBatchJob job;
  // The list holds shared pointers, so the job and the test refer to the same method objects after
  // this copy.
  job.Methods = methods;
  job.Rule = std::move(rule);
  job.BatchMode = mode;
  job.OutputFolder = std::move(outputFolder);
  job.Settings.PairRename = pairRename;
  return job;
}

// The default name matters to ErrorsLeaveTheCallerAsItWas, which looks for "list.qorv" in the
// message about a broken file.
std::filesystem::path WriteFile(const std::string& bytes, const std::string& name = "list.qorv") {
  const std::filesystem::path path = test::NewTempDir("persist") / name;
  test::WriteFileBytes(path, bytes);
  return path;
}

// Returns the message of the failed load. A load that succeeds gives "no error", which then fails
// the caller's comparison with a readable text; an exception of another type is not caught and
// fails the test itself.
std::string LoadError(const std::string& bytes) {
  TCallerState state;
  // Taken before the load, because the comparison in the handler needs the untouched state.
  const std::string before = state.Dump();
  try {
    state.Load(WriteFile(bytes));
  } catch (const Exception& e) {
    EXPECT_EQ(state.Dump(), before) << "a failed load changed the caller's state";
    return e.what();
  }
  return "no error";
}

TEST(BatchMethodPersist, CreateMethodByIdLegacyClassOrDisplayName) {
  const struct {
    const char* id;
    const char* legacy;
    const char* display;
  } names[] = {
      {"newname", "TRenMethod_NewName", "New Name"},
      {"newcase", "TRenMethod_NewCase", "New Case"},
      {"remove", "TRenMethod_Remove", "Remove"},
      {"replace", "TRenMethod_Replace", "Replace"},
      {"add", "TRenMethod_Add", "Add"},
      {"list", "TRenMethod_List", "List"},
      {"listreplace", "TRenMethod_ListReplace", "List replace"},
      {"timestamp", "TRenMethod_Timestamp", "Timestamp"},
      {"script", "TRenMethod_Script", "Script"},
      {"move", "TRenMethod_Move", "Move"},
      {"removepattern", "TRenMethod_RemovePattern", "Remove pattern"},
      {"trim", "TRenMethod_Trim", "Trim"},
      {"renumber", "TRenMethod_Renumber", "Renumber"},
      {"swap", "TRenMethod_Swap", "Swap"},
  };
  // Three spellings per row must lead to the same method, and the created method must report the
  // id, whichever spelling was asked for.
  for (const auto& n : names) {
    for (const char* name : {n.id, n.legacy, n.display}) {
      const auto method = TBatchMethodPersist::CreateMethod(name);
      EXPECT_EQ(method->GetMethodName(), n.id) << name;
      EXPECT_EQ(method->GetDisplayName(), n.display);
    }
  }
  // Near misses: "NewName" matches neither "newname" nor "New Name", so letter case and spaces
  // count; "outputfolder" is the name of a real method that cannot be created this way; "replace "
  // shows that blanks are not trimmed.
  for (const char* name : {"NewName", "outputfolder", "", "replace "}) {
    try {
      TBatchMethodPersist::CreateMethod(name);
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Unknown method (" + std::string(name) + ")");
    }
  }
  // Display names are those of the current language.
  SetTranslations({{"lang.methodname_add", "Ajouter"}});
  // Once the display name is translated, the English "Add" stops working, while the id reported
  // stays "add".
  EXPECT_EQ(TBatchMethodPersist::CreateMethod("Ajouter")->GetMethodName(), "add");
  EXPECT_THROW(TBatchMethodPersist::CreateMethod("Add"), Exception);
  // The translations are not tied to an object of this test, so they would otherwise reach the
  // tests that run after it.
  ClearTranslations();
}

TEST(BatchMethodPersist, JsonRoundTripIsByteExact) {
  TBatchMethods methods;
  auto replace = std::make_unique<TBatchMethodReplace>();
  replace->ReplaceText = "a/b";
  replace->ReplaceWith = "é";
  // Only this method gets a description; the list below has none, and its "description" key is
  // expected to be absent rather than empty.
  replace->Description = "first";
  methods.push_back(std::move(replace));
  auto list = std::make_unique<TBatchMethodList>();
  list->NewNames = {"x", "y"};
  list->Active = false;
  methods.push_back(std::move(list));
  auto rule = std::make_shared<TNameCollisionRuleAppendPattern>();
  rule->Separator = "-";
  rule->Pattern = "<Inc Nr>";
  // The file starts with other contents so that a save which appended to them would fail the
  // comparison.
  const std::filesystem::path file = WriteFile("old contents");
  TBatchMethodPersist::SaveToFile(file.string(), JobOf(methods, rule, TBatchMode::Move, "sorted", true));

  // The comparison fixes key order, the two-space indent, "é" written as itself instead of an
  // escape, and the missing line break at the end. The names "x" and "y" become one string in
  // which each is followed by CR LF. Title and version are spliced in from the program's
  // constants, so a new version does not break the test.
  const std::string expected = std::string(R"({
  "type": "preset",
  "program": ")") + ProgramTitle + R"(",
  "version": )" + std::to_string(ProgramVersion) + R"(,
  "batchmode": "move",
  "outputfolder": "sorted",
  "pairrename": true,
  "namecollision.rule": "append_pattern",
  "namecollision.separator": "-",
  "namecollision.pattern": "<Inc Nr>",
  "methods": [
    {
      "methodname": "replace",
      "description": "first",
      "active": true,
      "replace": "a/b",
      "replacewith": "é",
      "casesensitive": false,
      "regularexpressions": false,
      "applyto": "name",
      "occurrence": 0
    },
    {
      "methodname": "list",
      "active": false,
      "applyto": "name",
      "newnames": "x\r\ny\r\n"
    }
  ]
})";
  const std::string bytes = test::ReadFileBytes(file);
  EXPECT_EQ(bytes, expected);

  TCallerState state;
  // The second save below must contain just the two methods of the file.
  state.ClearMethods();
  state.Load(file);
  EXPECT_EQ(state.Summary(), "append_pattern|-|<Inc Nr>|Move|sorted|pair");
  // Saving what was loaded has to give the same bytes again, which would expose a value that
  // loading drops or alters.
  const std::filesystem::path again = WriteFile("");
  TBatchMethodPersist::SaveToFile(again.string(), state);
  EXPECT_EQ(test::ReadFileBytes(again), bytes);
}

TEST(BatchMethodPersist, EveryMethodKeySurvivesAFile) {
  TBatchMethods methods;
  // The order matters: the casts below rely on "add" being at index 4 and "listreplace" at index
  // 6.
  for (const char* id : {"newname", "newcase", "remove", "replace", "add", "list", "listreplace", "timestamp", "script",
                         "move", "removepattern", "trim", "renumber", "swap"}) {
    auto method = TBatchMethodPersist::CreateMethod(id);
    method->LoadFromJSON(method->SaveToJSON());  // the defaults that loading fills in
    // Description and condition are set on every method, since they are keys shared by all of them
    // and are left out of the file when unset.
    method->Description = std::string("about ") + id;
    method->Condition.SetActive(true);
    method->Condition.SetPattern("x");
    methods.push_back(std::move(method));
  }
  // A static_cast does not check the type, so inserting or moving an id in the list above means
  // adjusting these indexes, or the assignments would write into an object of another class.
  auto& add = static_cast<TBatchMethodAdd&>(*methods[4]);
  add.Position = "b";
  add.Backwards = true;
  auto& listReplace = static_cast<TBatchMethodListReplace&>(*methods[6]);
  // The empty second line checks that blank entries are kept, as dropping one would shift the
  // pairing with ReplaceWith.
  listReplace.ReplaceText = {"a", ""};
  listReplace.ReplaceWith = {"b", "c"};
  listReplace.RegularExpressions = true;
  const std::filesystem::path file = WriteFile("");
  TBatchMethodPersist::SaveToFile(file.string(), JobOf(methods, std::make_shared<TNameCollisionRuleFail>(),
                                                       TBatchMode::Rename, "/ignored", false));

  TCallerState state;
  state.ClearMethods();
  state.Load(file);
  ASSERT_EQ(state.Methods.size(), methods.size());
  // ASSERT_EQ above stops the test on a size mismatch, so the index is valid in both lists here.
  for (std::size_t i = 0; i < methods.size(); ++i)
    EXPECT_EQ(state.Methods[i]->SaveToJSON(), methods[i]->SaveToJSON()) << methods[i]->GetMethodName();
  EXPECT_EQ(state.Summary(), "fail|_||Rename|/keep|single");  // no output folder written in rename mode
}

TEST(BatchMethodPersist, KeysWrittenByModeAndRule) {
  // The flags say which optional keys must appear. The output folder depends on the mode alone
  // (copy and move); separator and pattern depend on the rule alone: "append_number" has a
  // separator but no pattern, "newname" has both.
  const struct {
    TBatchMode mode;
    const char* rule;
    bool outputFolder, separator, pattern;
  } cases[] = {
      {TBatchMode::Rename, "fail", false, false, false},
      {TBatchMode::Copy, "ignore", true, false, false},
      {TBatchMode::Move, "append_number", true, true, false},
      {TBatchMode::Rename, "append_imgsubsec", false, true, false},
      {TBatchMode::Rename, "append_pattern", false, true, true},
      {TBatchMode::Rename, "newname", false, true, true},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = WriteFile("");
    // Folder, separator and pattern are given real values in each case, so a missing key comes
    // from the mode or the rule and not from an empty value.
    TBatchMethodPersist::SaveToFile(
        file.string(),
        JobOf({}, TNameCollisionRuleManager::CreateRule(TNameCollisionRuleManager::FindById(c.rule), "_", "p"), c.mode,
              "out", false));
    const TJson obj = ParseJson(test::ReadFileBytes(file), "saved");
    EXPECT_EQ(obj["namecollision.rule"], c.rule);
    EXPECT_EQ(obj.contains("outputfolder"), c.outputFolder) << c.rule;
    EXPECT_EQ(obj.contains("namecollision.separator"), c.separator) << c.rule;
    EXPECT_EQ(obj.contains("namecollision.pattern"), c.pattern) << c.rule;
    // A job without methods still writes the key, as an empty array.
    EXPECT_EQ(obj["methods"], TJson::array());
  }
}

// A rule class the rule table does not know is saved as "fail"; an id the table does not know loads as "fail".
TEST(BatchMethodPersist, RulesOutsideTheTableAreFail) {
  // Resolve does nothing because the rule is only saved here.
  struct TOtherRule : TNameCollisionRule {
    void Resolve(TRenInfo&, int) override {}
  };
  const std::filesystem::path file = WriteFile("");
  TBatchMethodPersist::SaveToFile(file.string(),
                                  JobOf({}, std::make_shared<TOtherRule>(), TBatchMode::Rename, "", false));
  const TJson obj = ParseJson(test::ReadFileBytes(file), "saved");
  EXPECT_EQ(obj["namecollision.rule"], "fail");
  EXPECT_FALSE(obj.contains("namecollision.separator"));
  TBatchMethodPersist::SaveToFile(file.string(), TBatchJob());  // nor does a job without a rule
  EXPECT_EQ(ParseJson(test::ReadFileBytes(file), "saved")["namecollision.rule"], "fail");

  // The unknown "shuffle" falls back to "fail" but the separator "+" from the file is still taken.
  // The other two show that rule ids ignore letter case, in JSON and in the INI form. Mode, folder
  // and pairing stay the caller's, as these files do not name them.
  const struct {
    const char* file;
    const char* settings;
  } cases[] = {
      {R"({"namecollision.rule":"shuffle","namecollision.separator":"+"})", "fail|+||Copy|/keep|single"},
      {R"({"namecollision.rule":"APPEND_NUMBER"})", "append_number|_||Copy|/keep|single"},
      {"[namecollision]\nrule=Newname\npattern=<Name>\n", "newname|_|<Name>|Copy|/keep|single"},
  };
  for (const auto& c : cases) {
    TCallerState state;
    state.Load(WriteFile(c.file));
    EXPECT_EQ(state.Summary(), c.settings) << c.file;
  }
}

// The same legacy list as the UTF-16LE fixture, in UTF-8 without a byte-order mark and with LF breaks.
constexpr char kLegacyUtf8[] =
    "[header]\nbatchmode=Move\noutputfolder=sorted\npairrename=1\n"
    "[namecollision]\nrule=append_pattern\nseparator=-\npattern=<Inc Nr>\n"
    "[methods]\n"
    "0=methodname:\"TRenMethod_Replace\";methoddescription:\"dots\";replace:\".\";replacewith:\"\xC3\xA9\";"
    "casesensitive:\"0\";regularexpressions:\"0\";applyto:\"name\";occurrence:\"0\";\n"
    "1=methodname:\"add\";active:\"0\";position:\"1\";add:\"x$?$59$:$y\";backwards:\"0\";applyto:\"extension\";"
    "regularexpressions:\"0\";\n";

TEST(BatchMethodPersist, LegacyIniInUtf16AndUtf8) {
  const std::filesystem::path fixture =
      std::filesystem::path(QORV_TEST_SOURCE_DIR) / "fixtures" / "methodlists" / "legacy-utf16.qorv";
  // The same expectations run for both encodings, so the UTF-16 text must end up as the same UTF-8
  // strings.
  for (const std::filesystem::path& file : {fixture, WriteFile(kLegacyUtf8)}) {
    SCOPED_TRACE(file.string());
    TCallerState state;
    state.Load(file);
    EXPECT_EQ(state.Summary(), "append_pattern|-|<Inc Nr>|Move|sorted|pair");
    ASSERT_EQ(state.Methods.size(), 3u);  // appended to the caller's method
    // Index 0 is the caller's own method. A wrong type makes this cast throw, which fails the
    // test.
    const auto& replace = dynamic_cast<const TBatchMethodReplace&>(*state.Methods[1]);
    EXPECT_EQ(replace.Description, "dots");
    // The first entry has no "active" key, and a missing key means active.
    EXPECT_TRUE(replace.Active);
    EXPECT_EQ(replace.ReplaceText, ".");
    EXPECT_EQ(replace.ReplaceWith, "\xC3\xA9");
    const auto& add = dynamic_cast<const TBatchMethodAdd&>(*state.Methods[2]);
    EXPECT_FALSE(add.Active);
    // In the file this is "x$?$59$:$y": 59 is the code of ";", which ends a field in this format
    // and so has to be written escaped inside a value.
    EXPECT_EQ(add.AddText, "x;y");
    EXPECT_EQ(add.ApplyTo, TApplyTo::Extension);
  }

  // Keys the file leaves out keep the caller's values; the rule takes its defaults.
  TCallerState state;
  state.Load(WriteFile("[methods]\r\n0=methodname:\"list\";newnames:\"a$?$13$:$$?$10$:$b\";\r\n"));
  EXPECT_EQ(state.Summary(), "fail|_||Copy|/keep|single");
  ASSERT_EQ(state.Methods.size(), 2u);
  // The escapes 13 and 10 turn back into CR LF, and that pair counts as one line break, giving two
  // names without an empty one between them.
  EXPECT_EQ(dynamic_cast<const TBatchMethodList&>(*state.Methods[1]).NewNames,
            (std::vector<std::string>{"a", "b"}));
}

TEST(BatchMethodPersist, FormIsToldByTheFirstCharacters) {
  // Each text sets the batch mode in one form only; the caller starts in copy mode.
  const std::string ini = "[header]\r\nbatchmode=move\r\n";
  std::string utf16;
  // Following each ASCII character with a zero byte gives its UTF-16LE form.
  for (char c : ini) utf16 += std::string{c, '\0'};
  // A byte-order mark is optional in both encodings. A "[" followed by a letter is read as INI;
  // followed by a brace, digit, bracket, underscore or blank it goes to the JSON reader, which
  // refuses it. The bytes are kept in a std::string so that the zero bytes of the UTF-16 text are
  // not taken for its end.
  const struct {
    std::string bytes;
    const char* outcome;
  } cases[] = {
      {ini, "Move"},
      {"\xEF\xBB\xBF" + ini, "Move"},
      {utf16, "Move"},
      {"\xFF\xFE" + utf16, "Move"},
      {R"({"batchmode":"move"})", "Move"},
      {"\xEF\xBB\xBF" R"({"batchmode":"move"})", "Move"},
      {"[{}]", "Invalid JSON in"},
      {"[1]", "Invalid JSON in"},
      {"[]", "Invalid JSON in"},
      {"[[\"header\"]]", "Invalid JSON in"},
      {"[_header]\nbatchmode=move", "Invalid JSON in"},
      {"[ header]\nbatchmode=move", "Invalid JSON in"},
  };
  for (const auto& c : cases) {
    TCallerState state;
    std::string outcome;
    try {
      state.Load(WriteFile(c.bytes));
      outcome = BatchModeToStr(state.BatchMode);
    } catch (const Exception& e) {
      // "Invalid JSON in" is 15 characters long; the cut removes the path after it, which changes
      // from run to run.
      outcome = std::string(e.what()).substr(0, 15);
    }
    EXPECT_EQ(outcome, c.outcome) << c.bytes;
  }
}

// No file too small to hold a method list passes for an empty one: that would run a batch without methods.
TEST(BatchMethodPersist, TinyFilesAreRefused) {
  // A file of zero bytes has its own message, apart from those for text that cannot be read as a
  // JSON object.
  EXPECT_TRUE(LoadError("").ends_with(" is empty")) << LoadError("");
  for (const std::string bytes : {"{", " ", "[]", "[[]]"})
    EXPECT_TRUE(LoadError(bytes).starts_with("Invalid JSON in")) << bytes;
  // "[]" is valid JSON, so it is turned down for its type and not for its syntax.
  EXPECT_TRUE(LoadError("[]").ends_with("not an object"));
}

TEST(BatchMethodPersist, ErrorsLeaveTheCallerAsItWas) {
  // The first method is fine and the second is not, so a loader that added methods as it read them
  // would leave "add" behind in the caller's list.
  EXPECT_EQ(LoadError(R"({"methods":[{"methodname":"add"},{"methodname":"NewName"}]})"), "Unknown method (NewName)");
  // A missing "methodname" is treated as an empty name.
  EXPECT_EQ(LoadError(R"({"methods":[{"add":"x"}]})"), "Unknown method ()");
  EXPECT_EQ(LoadError(R"({"batchmode":"moving","methods":[{"methodname":"add"}]})"),
            "Batch mode not recognized (moving)");
  EXPECT_EQ(LoadError(R"({"methods":[{"methodname":"replace","applyto":"both"}]})"),
            "ApplyTo not recognized (both)");
  // The INI form follows the same all-or-nothing rule.
  EXPECT_EQ(LoadError("[methods]\n0=methodname:\"add\";\n1=methodname:\"Renamer\";\n"), "Unknown method (Renamer)");
  EXPECT_EQ(LoadError(R"({"methods":"add"})").find("Invalid JSON in "), 0u);
  // The text breaks off inside the array; the message must name the file, so the user knows which
  // one is damaged.
  const std::string broken = LoadError(R"({"methods":[{"methodname":"add"},)");
  EXPECT_EQ(broken.find("Invalid JSON in "), 0u) << broken;
  EXPECT_NE(broken.find("list.qorv"), std::string::npos) << broken;

  TCallerState state;
  EXPECT_THROW(state.Load(test::NewTempDir("persist") / "missing.qorv"), Exception);
}

TEST(BatchMethodPersist, FileWithoutMethodsLoadsNone) {
  TCallerState state;
  state.Load(WriteFile(R"({"batchmode":"Rename","pairrename":true,"namecollision.rule":"newname"})"));
  // The one method is the caller's own: a missing "methods" key is no error and does not clear the
  // list.
  EXPECT_EQ(state.Methods.size(), 1u);
  EXPECT_EQ(state.Summary(), "newname|_||Rename|/keep|pair");
}

}  // namespace
}  // namespace qorv
