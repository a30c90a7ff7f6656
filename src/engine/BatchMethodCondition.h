#pragma once
// The condition every renaming method owns: one text of the item compared with a pattern by one of seven tests,
// optionally inverted. An inactive condition, or one with an empty pattern, lets every item through.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/EnumTable.h"
#include "items/Json.h"
#include "base/Regex.h"

namespace qorv {

class TRenInfo;

// The item text that is tested; the order is that of the saved values.
enum class TConditionField : std::uint8_t {
  Name,            // "name": the original name, files without their extension
  NewName,         // "newname": the current new name with its extension
  Ext,             // "ext": the original extension without its dot
  NewExt,          // "newext": the new extension without its dot
  Path,            // "path": the original folder
  PathAndName,     // "pathandname": the original full path
  NewPathAndName,  // "newpathandname": the new full path
};

enum class TConditionMatchType : std::uint8_t {
  Contains,       // "contains", ignoring letter case
  StartsWith,     // "startswith", ignoring letter case
  EndsWith,       // "endswith", ignoring letter case
  Equals,         // "equals", ignoring the case of ASCII letters only
  Regex,          // "regex": a case-insensitive expression matches somewhere
  LengthShorter,  // "lengthshorter": fewer bytes than the Limit (at least 1)
  LengthLonger,   // "lengthlonger": more bytes than the Limit (at least 1)
};

// The saved text of a value; a value outside the enumeration raises Exception "Unknown ConditionField (%d)".
extern const TEnumTableOf<TConditionField> ConditionFieldTable;
extern const TEnumTableOf<TConditionMatchType> ConditionMatchTypeTable;
inline std::string ConditionFieldToStr(TConditionField field) { return ConditionFieldTable.Text(field); }
inline std::string ConditionMatchTypeToStr(TConditionMatchType matchType) {
  return ConditionMatchTypeTable.Text(matchType);
}
// The value whose text equals Text after ASCII lower-casing; an empty Text gives the first value; any other text
// raises Exception "Unknown ConditionField (%s)" or "Unknown ConditionMatchType (%s)".
inline TConditionField StrToConditionField(std::string_view text) { return ConditionFieldTable.Value(text); }
inline TConditionMatchType StrToConditionMatchType(std::string_view text) {
  return ConditionMatchTypeTable.Value(text);
}

class TBatchMethodCondition {
 public:
  bool Active() const { return active_; }
  const std::string& Pattern() const { return pattern_; }
  TConditionMatchType MatchType() const { return matchType_; }
  // The pattern as a whole number for the length tests (blanks around it ignored, 0 when it is not one).
  int Limit() const { return limit_; }

  // Each setter rebuilds the expression and the Limit.
  void SetActive(bool active);
  void SetPattern(std::string pattern);
  void SetMatchType(TConditionMatchType matchType);

  // Whether the method acts on Item. The expression is compiled at its first use: a bad one raises ERegexError
  // here, every time.
  bool Matches(const TRenInfo& item);

  // Members "pattern", "field", "match", "notmatching", "active". Loading raises Exception for an unknown field
  // or match text.
  void LoadFromJSON(const TJson& obj);
  TJson SaveToJSON() const;

  TConditionField Field = TConditionField::Name;
  bool NotMatching = false;  // inverts the test

 private:
  void Prepare();

  bool active_ = false;
  std::string pattern_;
  std::string lowerPattern_;  // pattern_ lower-cased once, not for every item
  TConditionMatchType matchType_ = TConditionMatchType::Contains;
  std::optional<TRegex> regex_;  // only while active with the match type Regex
  int limit_ = 0;
};

}  // namespace qorv
