/*
 * Checks the table of rename methods and the text tables of their enums. Each class entry creates
 * its method, is found again from that method or from one of its names, and takes its place in the
 * menu. The tests loop over the whole table, so a newly added class is covered at once, but the
 * expected menu and the number of ids have to be updated with it. Clones are compared with their
 * originals through both saved forms.
 */
#include "engine/MethodRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchMethodCondition.h"
#include "engine/BatchMethod_NewCase.h"
#include "engine/BatchMethod_OutputFolder.h"
#include "engine/BatchMethod_Remove.h"
#include "engine/BatchMethod_Renumber.h"
#include "engine/BatchMethod_Timestamp.h"
#include "engine/BatchMethod_Trim.h"

namespace qorv {
namespace {

TEST(MethodRegistry, MenuOrderWithSeparators) {
  std::vector<std::string> menu;
  // A null entry in the menu stands for a separator.
  for (const TMethodClass* c : MethodMenu()) menu.push_back(c ? ResStr(*c->DisplayName) : "-");
  const std::vector<std::string> expected = {"New Name", "New Case", "Move",    "Remove",       "Remove pattern",
                                             "Renumber", "Replace",  "Add",     "List",         "List replace",
                                             "Swap",     "Trim",     "-",       "Timestamp",    "-",
                                             "Script"};
  EXPECT_EQ(menu, expected);
}

TEST(MethodRegistry, EveryClassMakesItsOwnMethodAndIsFoundByEachName) {
  std::set<std::string> ids;
  for (const TMethodClass& c : MethodClasses()) {
    SCOPED_TRACE(c.Id);
    const auto method = c.Create();
    EXPECT_EQ(method->GetMethodName(), c.Id);
    EXPECT_EQ(method->GetDisplayName(), ResStr(*c.DisplayName));
    // Compares addresses: the lookups must return the table's own entry, not a copy. The loop
    // variable is a reference for the same reason.
    EXPECT_EQ(MethodClassOf(*method), &c);
    // If two classes shared a name, the lookup could return only one of them and the other would
    // fail here.
    for (const std::string& name : {std::string(c.Id), std::string(c.LegacyClassName), ResStr(*c.DisplayName)})
      EXPECT_EQ(FindMethodClass(name), &c);
    ids.insert(c.Id);
  }
  // A set drops duplicates, so this also fails when two classes have the same id.
  EXPECT_EQ(ids.size(), 14u);
  // Names must match exactly: "trim" and "Trim" are found, but a trailing space or other letter
  // case gives null.
  EXPECT_EQ(FindMethodClass("Trim "), nullptr);
  EXPECT_EQ(FindMethodClass("TRIM"), nullptr);
}

TEST(MethodRegistry, ADerivedMethodBelongsToTheClassItDerivesFrom) {
  struct TTrimWithHook : TBatchMethodTrim {};
  const TTrimWithHook derived;
  EXPECT_EQ(MethodClassOf(derived), FindMethodClass("trim"));
  EXPECT_EQ(&MethodClassFor<TBatchMethodTrim>(), FindMethodClass("trim"));
  // The output folder step is a method too, but has no entry in the table, so callers have to
  // expect null.
  EXPECT_EQ(MethodClassOf(TBatchMethodOutputFolder()), nullptr);
}

TEST(MethodRegistry, CloneCopiesEverySettingAndStandsApart) {
  for (const TMethodClass& c : MethodClasses()) {
    SCOPED_TRACE(c.Id);
    auto method = c.Create();
    method->LoadFromJSON(method->SaveToJSON());
    // Description, activity and condition are set on every class alike, so a Clone that copies
    // only its own class's fields shows up in the saved forms.
    method->Description = "about";
    method->Active = false;
    method->Condition.Field = TConditionField::Ext;
    method->Condition.NotMatching = true;
    method->Condition.SetPattern("j.g");
    method->Condition.SetMatchType(TConditionMatchType::Regex);
    method->Condition.SetActive(true);
    const auto copy = method->Clone();
    EXPECT_EQ(copy->SaveToJSON(), method->SaveToJSON());
    TNameValueList original, copied;
    method->SaveToStrings(original);
    copy->SaveToStrings(copied);
    EXPECT_EQ(copied.Pairs(), original.Pairs());
  }
  TBatchMethodRenumber renumber;
  renumber.Change = TRenumberChange::Relative;
  renumber.NumberDifference = -4;
  renumber.NewNumber = 12;
  renumber.ZeroPad = TZeroPadMode::No;
  const auto copy = renumber.Clone();
  // The cast holds because Clone returns the same class as the object it was called on.
  auto& copied = static_cast<TBatchMethodRenumber&>(*copy);
  EXPECT_EQ(copied.NumberDifference, -4);
  EXPECT_EQ(copied.NewNumber, 12);
  EXPECT_EQ(copied.ZeroPad, TZeroPadMode::No);
  // Changing the copy must leave the original at 12.
  copied.NewNumber = 3;
  EXPECT_EQ(renumber.NewNumber, 12);
}

// Every value's text reads back as that value, in any letter case where the table ignores it.
TEST(EnumTables, EveryTextReadsBackAsItsValue) {
  const TEnumTable* tables[] = {&ApplyToTable,          &TrimLocationTable,   &NewCaseTypeTable,
                                &NewCaseLocationTable,  &RemoveTypeTable,     &RenumberChangeTable,
                                &ZeroPadModeTable,      &TimestampChangeTable, &TimestampApplyToTable,
                                &ConditionFieldTable,   &ConditionMatchTypeTable, &BatchModeTable};
  for (const TEnumTable* table : tables) {
    // Takes the enum values to be 0, 1, 2 and so on, in the order of the table's texts.
    for (int value = 0; value < static_cast<int>(table->Texts.size()); ++value) {
      const std::string text = table->Text(value);
      // Two values with the same text would fail here, as reading the text back can give only one
      // of them.
      EXPECT_EQ(table->Value(text), value) << text;
      if (table->IgnoreCase) {
        EXPECT_EQ(table->Value(AsciiUpper(text)), value) << text;
      }
    }
  }
  EXPECT_EQ(StrToRemoveType("Pattern"), TRemoveType::Position);  // compared exactly, unknown is the first
  EXPECT_EQ(StrToZeroPadMode("sometimes"), TZeroPadMode::Auto);
  // A value outside the table gives a usable text instead of reading past its end.
  EXPECT_EQ(ZeroPadModeToStr(static_cast<TZeroPadMode>(7)), "auto");
}

}  // namespace
}  // namespace qorv
