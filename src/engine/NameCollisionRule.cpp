/*
 * Gives a clashing item a status or a new name according to the chosen rule, and keeps the index
 * that finds items by new full path. The index first keeps just a count of wanting items per path,
 * and builds the position sets in one pass at the first search; from then on each change keeps
 * both current. Rules that treat several duplicates walk them through ForEachWithPath, which
 * updates the index after each item, while the others change just the item they are given. A
 * static table ties each rule's id, type and creator together for the manager's lookups.
 */
#include "engine/NameCollisionRule.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>
#include <stdexcept>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "base/StatusCodes.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

const TResourceString rsNameCollisionRuleFail("lang.txtnamecollisionrule_fail", "Fail");
const TResourceString rsNameCollisionRuleIgnore("lang.txtnamecollisionrule_ignore", "Ignore");
const TResourceString rsNameCollisionRuleAppendNumber("lang.txtnamecollisionrule_appendnumber", "Append number");
const TResourceString rsNameCollisionRuleAppendImgSubsec("lang.txtnamecollisionrule_appendimgsubsec",
                                                         "Append image sub second");
const TResourceString rsNameCollisionRuleAppendPattern("lang.txtnamecollisionrule_appendpattern", "Append pattern");
const TResourceString rsNameCollisionRuleNewName("lang.txtnamecollisionrule_newname", "New name");

// Base + Insert + Ext, where Base and Ext split the item's new name.
void InsertBeforeExt(TRenInfo& item, std::string_view insert) {
  // With "_001", "photo.jpg" becomes "photo_001.jpg". Both parts are read before NewName is
  // assigned, so the split is that of the old value.
  item.NewName = fmt::format("{}{}{}", item.NewBasename(), insert, item.NewExt());
}

// Pattern evaluated for the item; nullopt when its tags are unbalanced.
std::optional<std::string> EvaluatePattern(TTagParser& parser, const std::string& pattern, int index,
                                           TRenInfo& item) {
  // The raw pattern is checked before it is prepared and parsed, so an unbalanced one never
  // reaches the parser.
  if (TTagParser::ValidateTags(pattern) != kStatusOK) return std::nullopt;
  return parser.ParseTags(TTagParser::PrepareTagText(pattern), index, item);
}

}  // namespace

TTagParser& TNameCollisionRule::Parser() const {
  // Rules without tags never come here, so they also work without a context.
  if (!Context) throw Exception("No batch run for the name-collision rule");
  return Context->TagParser();
}

// Stores the span, not the items. A position identifies an item throughout, so the list must keep
// its order and size while the index is in use.
TNewPathIndex::TNewPathIndex(TRenInfoSpan items) : items_(items) {}

void TNewPathIndex::MakeTables() {
  // An empty entryOf_ doubles as the sign that no tables exist yet. For an empty batch the resize
  // to 0 simply repeats.
  if (entryOf_.empty()) {
    entryOf_.resize(items_.size());
    wanting_.resize(items_.size());
  }
}

std::size_t TNewPathIndex::EntryOf(const std::string& path) {
  // The hash just narrows the search; comparing the text keeps two paths with equal hashes apart.
  // Enter must add with the same hash function or entries would not be found again.
  return entries_.FindIndex(std::hash<std::string_view>{}(path),
                            [&](std::string_view text, const TEntry&) { return text == path; });
}

// Expects an item that is not counted anywhere: either new to the index or already taken out of
// its old entry by Update. Otherwise its position or its wish would be counted twice.
void TNewPathIndex::Enter(int position) {
  MakeTables();
  const auto at = static_cast<std::size_t>(position);
  items_[at]->GetNewFullPath(scratch_);
  const std::size_t index = EntryOf(scratch_);
  // An index equal to Count means not found; the new entry is appended and so gets exactly that
  // index.
  if (index == entries_.Count()) entries_.Add(std::hash<std::string_view>{}(scratch_), scratch_, {});
  TEntry& entry = entries_[index];
  // Before the first search the position is left out here; PositionsOf fills it in for all items
  // at once.
  if (allEntered_) entry.Positions.insert(position);
  if (wanting_[at]) ++entry.Wanting;
  // Shifted by one so that 0 can mean not entered: entry 0 is stored as 1.
  entryOf_[at] = static_cast<std::uint32_t>(index + 1);
}

std::vector<int> TNewPathIndex::Find(const std::string& path, int from) {
  const std::set<int>* positions = PositionsOf(path);
  if (!positions) return {};
  // A copy, because ForEachWithPath calls Update while walking the result, which changes the set
  // itself. With positions {2, 5, 9} and From 5 it holds 5 and 9.
  return {positions->lower_bound(from), positions->end()};
}

const std::set<int>* TNewPathIndex::PositionsOf(const std::string& path) {
  if (!allEntered_) {
    MakeTables();
    // Only the counts were kept until now.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // allEntered_ is still false, so Enter adds no position and the insert below serves new and
      // earlier entered items alike.
      if (!entryOf_[i]) Enter(static_cast<int>(i));
      // Taken after Enter, which may add an entry and so change the table.
      std::set<int>& positions = entries_[entryOf_[i] - 1].Positions;
      // Positions arrive in ascending order, so the hint at the end spares a search in the set.
      positions.insert(positions.end(), static_cast<int>(i));
    }
    allEntered_ = true;
  }
  const std::size_t index = EntryOf(path);
  return index == entries_.Count() ? nullptr : &entries_[index].Positions;
}

void TNewPathIndex::Update(int position) {
  const auto at = static_cast<std::size_t>(position);
  // Entered with whatever path it has when it is needed.
  if (entryOf_.empty() || !entryOf_[at]) return;
  const std::size_t index = entryOf_[at] - 1;
  items_[at]->GetNewFullPath(scratch_);
  // The path is unchanged, so the counts and positions already hold.
  if (scratch_ == entries_.Text(index)) return;
  TEntry& entry = entries_[index];
  // The item leaves its old entry before Enter puts it under the new path. The old entry itself
  // stays, even with no items, because entryOf_ refers to entries by index.
  if (allEntered_) entry.Positions.erase(position);
  if (wanting_[at]) --entry.Wanting;
  Enter(position);
}

void TNewPathIndex::AddWanting(int position) {
  MakeTables();
  const auto at = static_cast<std::size_t>(position);
  // A repeated call must not count the same item twice.
  if (wanting_[at]) return;
  // Set before Enter, which reads the flag to raise the count; an item entered earlier needs its
  // count raised directly.
  wanting_[at] = true;
  if (entryOf_[at]) {
    ++entries_[entryOf_[at] - 1].Wanting;
  } else {
    Enter(position);
  }
}

bool TNewPathIndex::OtherWants(int position) {
  const auto at = static_cast<std::size_t>(position);
  if (entryOf_.empty()) return false;  // nobody was counted yet
  // The item's own wish is discounted: a count of 2 that includes it means another item wants the
  // path, a count of 1 does not.
  if (entryOf_[at]) return entries_[entryOf_[at] - 1].Wanting > (wanting_[at] ? 1 : 0);
  // An item not entered was never marked as wanting, since AddWanting enters it, so a count above
  // 0 belongs to others.
  items_[at]->GetNewFullPath(scratch_);
  const std::size_t index = EntryOf(scratch_);
  return index != entries_.Count() && entries_[index].Wanting > 0;
}

void TNameCollisionRuleFail::Resolve(TRenInfo& item, int /*index*/) { item.SetErrorCode(kStatusPossibleDuplicate); }

void TNameCollisionRuleIgnore::Resolve(TRenInfo& item, int index) {
  // Starting at Index + 1 leaves the path to the item itself.
  ForEachWithPath(item.GetNewFullPath(), index + 1, [](TRenInfo& other) {
    // An item in error keeps its error: it would not be renamed anyway, and 127 would hide why.
    if (!IsStatusOK(other.ErrorCode())) return;
    // Old name and old folder both go back, so the item's new full path equals its present one;
    // ForEachWithPath then moves it in the index.
    other.NewName = fmt::format("{}{}", other.Name(), other.Extension());
    other.NewPath = std::string(other.Path());
    other.SetErrorCode(kStatusIgnoredDuplicate);
  });
}

void TNameCollisionRuleAppendNumber::Resolve(TRenInfo& item, int index) {
  // Counts afresh in each call and rises just for items that are renamed: with duplicates at 3, 5
  // and 8, where 5 is in error, 3 gets 001 and 8 gets 002.
  int number = 1;
  ForEachWithPath(item.GetNewFullPath(), index, [&](TRenInfo& other) {
    // 130 would clear the error of a later duplicate; the item itself was handed over with an OK status.
    if (&other != &item && !IsStatusOK(other.ErrorCode())) return;
    InsertBeforeExt(other, fmt::format("{}{:03d}", Separator, number++));
    other.SetErrorCode(kStatusOKCollisionRule);
  });
}

void TNameCollisionRuleAppendImgSubsec::Resolve(TRenInfo& item, int index) {
  // The tag is evaluated for this one item, with the same counter index a method would use. The
  // separator is inserted even when the tag gives an empty text.
  const std::string subsecond = Parser().ParseTags("<img subsec>", TagIndex(index), item);
  InsertBeforeExt(item, Separator + subsecond);
}

void TNameCollisionRuleAppendPattern::Resolve(TRenInfo& item, int index) {
  const std::optional<std::string> value = EvaluatePattern(Parser(), Pattern, TagIndex(index), item);
  // Name and status both stay as they were, so the clash is still there for the caller to see.
  if (!value) return;
  InsertBeforeExt(item, Separator + *value);
  item.SetErrorCode(kStatusOKCollisionRule);
}

void TNameCollisionRuleNewName::Resolve(TRenInfo& item, int index) {
  const std::optional<std::string> value = EvaluatePattern(Parser(), Pattern, TagIndex(index), item);
  if (!value) return;
  // Just the part before the extension is replaced: the value "cat" turns "dog.png" into
  // "cat.png".
  item.NewName = *value + item.NewExt();
  item.SetErrorCode(kStatusOKCollisionRule);
}

namespace {

// Gives each rule class a plain function with the same signature, whose address the table can hold
// as Create.
template <class Rule>
std::unique_ptr<TNameCollisionRule> MakeRule() {
  return std::make_unique<Rule>();
}

constexpr TNameCollisionRuleInputs kNoInputs{};
constexpr TNameCollisionRuleInputs kSeparator{.Separator = true};
constexpr TNameCollisionRuleInputs kPattern{.Pattern = true};
constexpr TNameCollisionRuleInputs kBoth{.Separator = true, .Pattern = true};

// The first row is the fallback of FindById and IndexOfRule, so "fail" must stay there. Ids must
// be in lower case, because FindById lowers just its argument, and changing one would make
// existing method-list files fall back to "fail".
const TNameCollisionRuleClass kRuleClasses[] = {
    // id, display name, class, inputs, stores the separator, reads metadata
    {"fail", &rsNameCollisionRuleFail, &typeid(TNameCollisionRuleFail), &MakeRule<TNameCollisionRuleFail>, kNoInputs,
     false, false},
    {"ignore", &rsNameCollisionRuleIgnore, &typeid(TNameCollisionRuleIgnore), &MakeRule<TNameCollisionRuleIgnore>,
     kNoInputs, false, false},
    {"append_number", &rsNameCollisionRuleAppendNumber, &typeid(TNameCollisionRuleAppendNumber),
     &MakeRule<TNameCollisionRuleAppendNumber>, kSeparator, true, false},
    {"append_imgsubsec", &rsNameCollisionRuleAppendImgSubsec, &typeid(TNameCollisionRuleAppendImgSubsec),
     &MakeRule<TNameCollisionRuleAppendImgSubsec>, kSeparator, true, true},
    {"append_pattern", &rsNameCollisionRuleAppendPattern, &typeid(TNameCollisionRuleAppendPattern),
     &MakeRule<TNameCollisionRuleAppendPattern>, kBoth, true, false},
    {"newname", &rsNameCollisionRuleNewName, &typeid(TNameCollisionRuleNewName), &MakeRule<TNameCollisionRuleNewName>,
     kPattern, true, false},
};
// Stops the build when a row is added or removed without adapting kRuleCount, which GetInfo uses
// as its bound.
static_assert(std::size(kRuleClasses) == TNameCollisionRuleManager::kRuleCount);

}  // namespace

const TNameCollisionRuleClass& TNameCollisionRuleManager::FindById(std::string_view id) {
  const std::string lower = AsciiLower(id);
  for (const TNameCollisionRuleClass& ruleClass : kRuleClasses) {
    if (ruleClass.Id == lower) return ruleClass;
  }
  return kRuleClasses[0];
}

const TNameCollisionRuleClass& TNameCollisionRuleManager::FindByRule(const TNameCollisionRule& rule) {
  // IndexOfRule gives a valid table position even for an unknown rule, so no range check is
  // needed.
  return kRuleClasses[static_cast<std::size_t>(IndexOfRule(rule))];
}

int TNameCollisionRuleManager::IndexOfRule(const TNameCollisionRule& rule) {
  for (std::size_t i = 0; i < std::size(kRuleClasses); ++i) {
    // typeid of the reference gives the object's dynamic type and the match is exact: a class
    // derived from one of these rules is not recognised as that rule.
    if (*kRuleClasses[i].Type == typeid(rule)) return static_cast<int>(i);
  }
  return 0;
}

const TNameCollisionRuleClass& TNameCollisionRuleManager::GetInfo(int index) {
  if (index < 0 || index >= kRuleCount) throw std::out_of_range(fmt::format("No name-collision rule {}", index));
  return kRuleClasses[index];
}

std::vector<std::string> TNameCollisionRuleManager::GetDisplayNames() {
  std::vector<std::string> names;
  // In table order, so a name's place in the result is also the index for GetInfo.
  for (const TNameCollisionRuleClass& ruleClass : kRuleClasses) names.push_back(ResStr(*ruleClass.DisplayName));
  return names;
}

std::unique_ptr<TNameCollisionRule> TNameCollisionRuleManager::CreateRule(const TNameCollisionRuleClass& ruleClass,
                                                                          std::string separator, std::string pattern) {
  std::unique_ptr<TNameCollisionRule> rule = ruleClass.Create();
  // Both texts are set whatever the class's Inputs say, so an empty separator replaces the default
  // "_".
  rule->Separator = std::move(separator);
  rule->Pattern = std::move(pattern);
  return rule;
}

}  // namespace qorv
