/*
 * Runs the duplicate-name rules on hand-made items and checks the new name and status they leave.
 * A rule first gets the item list through Items, and the pattern and sub-second rules also a run
 * context; Resolve then takes an item and its index in that list. One call may change later items
 * too, so the order of calls matters. The last test covers the manager's table, which maps ids,
 * rows and rule objects to one another.
 */
#include "engine/NameCollisionRule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Text.h"
#include "engine/BatchRunContext.h"
#include "metadata/MetaData.h"

namespace qorv {
namespace {

// Items whose new names the test sets, as the runner leaves them before the checks.
struct Items {
  // Each item has its own heap block, so the pointers in list and the references Add returns stay
  // valid while owned grows. Both vectors keep the same order.
  std::vector<std::unique_ptr<TRenInfo>> owned;
  std::vector<TRenInfo*> list;
  TRenInfo& Add(const std::string& path, const std::string& newName, bool isFile = true) {
    owned.push_back(std::make_unique<TRenInfo>(path, isFile));
    TRenInfo& item = *owned.back();
    item.NewName = newName;
    // The new folder is the item's own, so GetNewFullPath gives "/p/x.jpg" for a new name of
    // "x.jpg".
    item.NewPath = std::string(item.Path());
    item.SetErrorCode(kStatusOK);
    list.push_back(&item);
    return item;
  }
};

// Three items that all want /p/x.jpg, resolved as the runner does: each item in turn while it still clashes.
struct ThreeDuplicates : Items {
  ThreeDuplicates() {
    Add("/p/a.jpg", "x.jpg");
    Add("/p/b.jpg", "x.jpg");
    Add("/p/c.jpg", "x.jpg");
  }
  void ResolveAll(TNameCollisionRule& rule) {
    rule.Items = list;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Tested afresh for each item, since resolving an earlier one may have renamed this one or
      // changed its status already.
      if (IsStatusOK(list[i]->ErrorCode()) && list[i]->GetNewFullPath() == "/p/x.jpg" &&
          list[i]->ErrorCode() != kStatusIgnoredDuplicate) {
        rule.Resolve(*list[i], static_cast<int>(i));
      }
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TRenInfo* item : list) names.push_back(item->NewName + ":" + std::to_string(item->ErrorCode()));
    return names;
  }
};

TEST(NameCollisionRule, ThreeDuplicatesByRule) {
  using V = std::vector<std::string>;
  {
    ThreeDuplicates items;
    TNameCollisionRuleAppendNumber rule;
    items.ResolveAll(rule);
    // The first item is numbered as well: no item keeps the bare "x.jpg".
    EXPECT_EQ(items.Names(), (V{"x_001.jpg:130", "x_002.jpg:130", "x_003.jpg:130"}));
  }
  {
    ThreeDuplicates items;
    TNameCollisionRuleIgnore rule;
    items.ResolveAll(rule);
    // The first item keeps the wanted name, and the later ones go back to their own names.
    EXPECT_EQ(items.Names(), (V{"x.jpg:100", "b.jpg:127", "c.jpg:127"}));
  }
  {
    ThreeDuplicates items;
    TNameCollisionRuleFail rule;
    rule.Items = items.list;
    // Fail leaves the wanted name in place and changes only the status. Resolve is called for all
    // three here, without the check in ResolveAll.
    for (int i = 0; i < 3; ++i) rule.Resolve(*items.list[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(items.Names(), (V{"x.jpg:109", "x.jpg:109", "x.jpg:109"}));
  }
}

TEST(NameCollisionRule, LaterItemInErrorKeepsItsError) {
  for (bool ignore : {true, false}) {
    ThreeDuplicates items;
    items.list[2]->SetErrorCode(kStatusInvalidRegex);
    std::unique_ptr<TNameCollisionRule> rule;
    if (ignore) rule = std::make_unique<TNameCollisionRuleIgnore>();
    else rule = std::make_unique<TNameCollisionRuleAppendNumber>();
    rule->Items = items.list;
    // A single call for item 0 must also settle item 1, yet pass over item 2, which wants the same
    // path but was in error beforehand.
    rule->Resolve(*items.list[0], 0);
    EXPECT_EQ(items.list[2]->ErrorCode(), kStatusInvalidRegex);
    EXPECT_EQ(items.list[2]->NewName, "x.jpg");
    EXPECT_EQ(items.list[1]->ErrorCode(), ignore ? kStatusIgnoredDuplicate : kStatusOKCollisionRule);
  }
}

TEST(NameCollisionRule, PathsCompareExactly) {
  Items items;
  TRenInfo& a = items.Add("/p/a.jpg", "x.jpg");
  TRenInfo& b = items.Add("/p/b.jpg", "X.jpg");
  TNameCollisionRuleAppendNumber rule;
  rule.Items = items.list;
  // Resolve does not ask whether a clash exists; finding one is up to the caller. So a is numbered
  // although "X.jpg" differs in case, and b is left untouched.
  rule.Resolve(a, 0);
  EXPECT_EQ(a.NewName, "x_001.jpg");
  EXPECT_EQ(b.NewName, "X.jpg");
  EXPECT_EQ(b.ErrorCode(), kStatusOK);
}

TEST(NameCollisionRule, PatternRules) {
  Items items;
  TRenInfo& file = items.Add("/p/a.jpg", "x.jpg");
  TRenInfo& folder = items.Add("/p/a.b", "a.b", false);
  auto meta = std::make_unique<TMetaData>();
  meta->AddValue("zzvalue", "v");
  meta->AddValue("img subsec", "07");
  file.SetMetaData(std::move(meta));
  // The sub-second is given both as metadata text and as a media number, so this test does not
  // show which of them the rule reads.
  file.MutableMedia().Subsecond = 7;

  TBatchRunContext context;
  TNameCollisionRuleAppendPattern append;
  append.Items = items.list;
  append.Context = &context;
  // An unclosed tag makes the rule do nothing: name and status both stay.
  append.Pattern = "<Inc Nr";
  append.Resolve(file, 0);
  EXPECT_EQ(file.NewName, "x.jpg");
  EXPECT_EQ(file.ErrorCode(), kStatusOK);
  append.Pattern = "<zzvalue>";
  append.Separator = "-";
  // The same rule object takes up the changed Pattern. The separator and the tag's value go before
  // the extension: "x" + "-" + "v" + ".jpg".
  append.Resolve(file, 0);
  EXPECT_EQ(file.NewName, "x-v.jpg");
  EXPECT_EQ(file.ErrorCode(), kStatusOKCollisionRule);

  TNameCollisionRuleNewName newName;
  newName.Items = items.list;
  newName.Context = &context;
  newName.Pattern = "z";
  // Only the part before the extension is replaced, even for a folder: "a.b" becomes "z.b".
  newName.Resolve(folder, 1);
  EXPECT_EQ(folder.NewName, "z.b");
  EXPECT_EQ(folder.ErrorCode(), kStatusOKCollisionRule);
  newName.Pattern = "<zz";
  newName.Resolve(folder, 1);
  EXPECT_EQ(folder.NewName, "z.b");

  // The sub-second value, with the status left alone; "00" without one.
  file.NewName = "x.jpg";
  // The append rule above left "x-v.jpg" and the collision status, so both are reset before the
  // next rule runs.
  file.SetErrorCode(kStatusOK);
  TNameCollisionRuleAppendImgSubsec subsec;
  subsec.Items = items.list;
  subsec.Context = &context;
  subsec.Resolve(file, 0);
  EXPECT_EQ(file.NewName, "x_07.jpg");
  EXPECT_EQ(file.ErrorCode(), kStatusOK);
  Items plain;
  TRenInfo& bare = plain.Add("/p/c.txt", "c.txt");
  // Items has to follow the item: index 0 now means the first entry of the other list.
  subsec.Items = plain.list;
  subsec.Resolve(bare, 0);
  EXPECT_EQ(bare.NewName, "c_00.txt");
}

TEST(NameCollisionRuleManager, TableLookups) {
  TNameCollisionRuleManager manager;
  EXPECT_EQ(manager.FindById("APPEND_NUMBER").Id, "append_number");
  // An unknown id gives the "fail" row instead of an error, while letter case in a known id is
  // ignored.
  EXPECT_EQ(manager.FindById("x").Id, "fail");
  EXPECT_EQ(manager.GetDisplayNames(),
            (std::vector<std::string>{"Fail", "Ignore", "Append number", "Append image sub second", "Append pattern",
                                      "New name"}));
  for (int i = 0; i < TNameCollisionRuleManager::kRuleCount; ++i) {
    // Each row must create a rule that is recognised as that same row. Separator and pattern are
    // handed to every rule, including those whose names do not depend on them.
    const std::unique_ptr<TNameCollisionRule> rule = manager.CreateRule(manager.GetInfo(i), "+", "<x>");
    EXPECT_EQ(manager.IndexOfRule(*rule), i);
    EXPECT_EQ(manager.FindByRule(*rule).Id, manager.GetInfo(i).Id);
    EXPECT_EQ(rule->Separator, "+");
    EXPECT_EQ(rule->Pattern, "<x>");
  }
  // An unknown rule class falls back to "fail".
  struct TOther : TNameCollisionRule {
    void Resolve(TRenInfo&, int) override {}
  } other;
  EXPECT_EQ(manager.IndexOfRule(other), 0);
  EXPECT_EQ(manager.FindByRule(other).Id, "fail");
  // This default is where the underscore in "x_001.jpg" and "c_00.txt" above comes from.
  EXPECT_EQ(TNameCollisionRuleFail().Separator, "_");
  // Six rules make 5 the last valid index. Unlike the lookups by id or by rule, a bad index raises
  // an error and has no fallback.
  EXPECT_THROW(manager.GetInfo(6), std::out_of_range);
}

}  // namespace
}  // namespace qorv
