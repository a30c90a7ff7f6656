/*
 * Decides whether a method acts on an item by testing one of the item's texts against a pattern.
 * The setters store their value and rebuild, through Prepare, what is derived from it: the
 * lower-cased pattern, the expression and the length limit. Matches then reads those derived
 * values for one item after another. Field and NotMatching need no preparation and are read at
 * each test.
 */
#include "engine/BatchMethodCondition.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

// The position of a text is its enumerator's value, so these lists and the enumerations change
// together.
constexpr const char* kFieldTexts[] = {"name", "newname", "ext", "newext", "path", "pathandname", "newpathandname"};
constexpr const char* kMatchTypeTexts[] = {"contains", "startswith",    "endswith",    "equals",
                                           "regex",    "lengthshorter", "lengthlonger"};

// Without the dot, and at most 255 bytes, cut where a character starts.
std::string_view ExtWithoutDot(std::string_view ext) {
  if (ext.starts_with('.')) ext.remove_prefix(1);
  constexpr std::size_t kMaxBytes = 255;
  if (ext.size() <= kMaxBytes) return ext;
  return ext.substr(0, Utf8ByteOffset(ext, Utf8CodePointIndex(ext, kMaxBytes)));
}

std::string FieldText(const TRenInfo& item, TConditionField field) {
  switch (field) {
    case TConditionField::Name: return std::string(item.Name());
    case TConditionField::NewName: return item.NewName;
    case TConditionField::Ext: return std::string(ExtWithoutDot(item.Extension()));
    case TConditionField::NewExt: return std::string(ExtWithoutDot(item.NewExt()));
    case TConditionField::Path: return std::string(item.Path());
    case TConditionField::PathAndName: return item.Filename();
    case TConditionField::NewPathAndName: return item.GetNewFullPath();
  }
  throw Exception(fmt::format("Unknown ConditionField ({})", static_cast<int>(field)));
}

}  // namespace

const TEnumTableOf<TConditionField> ConditionFieldTable{
    {kFieldTexts, "Unknown ConditionField ({})", "Unknown ConditionField ({})", /*EmptyIsFirst=*/true}};
const TEnumTableOf<TConditionMatchType> ConditionMatchTypeTable{
    {kMatchTypeTexts, "Unknown ConditionMatchType ({})", "Unknown ConditionMatchType ({})", /*EmptyIsFirst=*/true}};

void TBatchMethodCondition::SetActive(bool active) {
  active_ = active;
  Prepare();
}

void TBatchMethodCondition::SetPattern(std::string pattern) {
  pattern_ = std::move(pattern);
  Prepare();
}

void TBatchMethodCondition::SetMatchType(TConditionMatchType matchType) {
  matchType_ = matchType;
  Prepare();
}

void TBatchMethodCondition::Prepare() {
  // Dropped first, so that no expression for an earlier pattern or match type remains. An inactive
  // condition needs nothing further, as Matches returns before it reads a derived value.
  regex_.reset();
  if (!active_) return;
  lowerPattern_ = Utf8Lower(pattern_);
  if (matchType_ == TConditionMatchType::Regex)
    regex_.emplace(pattern_, true);
  else if (matchType_ == TConditionMatchType::LengthShorter || matchType_ == TConditionMatchType::LengthLonger)
    limit_ = StrToIntDef(TrimBlanks(pattern_), 0);
}

bool TBatchMethodCondition::Matches(const TRenInfo& item) {
  // This comes before the inversion: an empty pattern lets the item through even when NotMatching
  // is set.
  if (!active_ || pattern_.empty()) return true;
  const std::string text = FieldText(item, Field);
  bool result = false;
  switch (matchType_) {
    case TConditionMatchType::Contains:
      result = Utf8Lower(text).find(lowerPattern_) != std::string::npos;
      break;
    case TConditionMatchType::StartsWith:
      result = Utf8Lower(text).starts_with(lowerPattern_);
      break;
    case TConditionMatchType::EndsWith:
      result = Utf8Lower(text).ends_with(lowerPattern_);
      break;
    case TConditionMatchType::Equals:
      // The pattern is used as written, since this comparison folds ASCII letters itself; "É" and
      // "é" stay different here.
      result = SameTextAscii(text, pattern_);
      break;
    case TConditionMatchType::Regex:
      // The expression exists here, because a change of activity, pattern or match type goes
      // through Prepare.
      result = regex_->IsMatch(text);
      break;
    case TConditionMatchType::LengthShorter:
      // Sizes are bytes, so "é" can count as two. With limit 5, a text of 4 bytes passes and one
      // of 5 does not. A limit below 1 fails the test, and the check also keeps a negative number
      // from becoming huge in the cast.
      result = limit_ >= 1 && text.size() < static_cast<std::size_t>(limit_);
      break;
    case TConditionMatchType::LengthLonger:
      result = limit_ >= 1 && text.size() > static_cast<std::size_t>(limit_);
      break;
  }
  return result != NotMatching;
}

void TBatchMethodCondition::LoadFromJSON(const TJson& obj) {
  SetPattern(GetStr(obj, "pattern", ""));
  Field = StrToConditionField(GetStr(obj, "field", ""));
  SetMatchType(StrToConditionMatchType(GetStr(obj, "match", "")));
  NotMatching = GetBool(obj, "notmatching", false);
  SetActive(GetBool(obj, "active", false));
}

TJson TBatchMethodCondition::SaveToJSON() const {
  // The pattern and the test are saved for an inactive condition too, so switching it off loses
  // nothing.
  TJson obj = TJson::object();
  obj["pattern"] = pattern_;
  obj["field"] = ConditionFieldToStr(Field);
  obj["match"] = ConditionMatchTypeToStr(matchType_);
  obj["notmatching"] = NotMatching;
  obj["active"] = active_;
  return obj;
}

}  // namespace qorv
