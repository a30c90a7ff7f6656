#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/EnumTable.h"
#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

struct TRunSettings;
class TRegexCache;

enum class TNewCaseType : std::uint8_t { Lower = 0, Upper = 1, Inverse = 2, Title = 3 };
enum class TNewCaseLocation : std::uint8_t { All = 0, FirstLetter = 1, FirstLetterWord = 2, Pattern = 3, Position = 4 };

// "lower", "upper", "inverse", "title"; any other value raises Exception "Unknown NewCaseType (%d)".
extern const TEnumTableOf<TNewCaseType> NewCaseTypeTable;
inline std::string NewCaseTypeToStr(TNewCaseType value) { return NewCaseTypeTable.Text(value); }
// Any letter case, empty for Lower; anything else raises Exception "NewCaseType not recognized (%s)".
inline TNewCaseType StrToNewCaseType(std::string_view text) { return NewCaseTypeTable.Value(text); }
// "all", "firstletter", "firstletter_word", "pattern", "position"; any other value raises Exception
// "Unknown NewCaseLocation (%d)".
extern const TEnumTableOf<TNewCaseLocation> NewCaseLocationTable;
inline std::string NewCaseLocationToStr(TNewCaseLocation value) { return NewCaseLocationTable.Text(value); }
// Any letter case, empty for All; anything else raises Exception "NewCaseLocation not recognized (%s)".
inline TNewCaseLocation StrToNewCaseLocation(std::string_view text) { return NewCaseLocationTable.Value(text); }

extern const TResourceString rsMethodNameNewCase;

// Changes the letter case of the name part: all of it, its first letter, every word's first letter, the matches
// of a pattern or a range of positions. Title case and word starts follow the word separators and title-case
// exceptions of the settings.
class TBatchMethodNewCase : public TMethodWithSettings<TBatchMethodNewCase> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Enum("newcasetype", &TBatchMethodNewCase::NewCaseType, NewCaseTypeTable, {.JsonOnly = true});
    v.Enum("newcaselocation", &TBatchMethodNewCase::NewCaseLocation, NewCaseLocationTable, {.JsonOnly = true});
    v.Enum("applyto", &TBatchMethodNewCase::ApplyTo, ApplyToTable);
    v.Str("pattern", &TBatchMethodNewCase::Pattern);
    v.Bool("regularexpressions", &TBatchMethodNewCase::RegularExpressions);
    v.Str("posstart", &TBatchMethodNewCase::PosStart, {.JsonOnly = true});
    v.Str("poscount", &TBatchMethodNewCase::PosCount, {.JsonOnly = true});
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  // "casetype" (the older form of type and location), "applyto", "pattern", "regularexpressions".
  void LoadFromStrings(const TNameValueList& list) override;
  static constexpr const char* kMethodId = "newcase";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return {}; }
  // A non-empty "casetype" overrides "newcasetype" and "newcaselocation".
  void LoadFromJSON(const TJson& obj) override;

  TNewCaseType NewCaseType = TNewCaseType::Lower;
  TNewCaseLocation NewCaseLocation = TNewCaseLocation::All;
  TApplyTo ApplyTo = TApplyTo::Name;
  std::string Pattern;  // pattern location; tags allowed
  bool RegularExpressions = false;
  std::string PosStart;  // position location: a number, or a text that is searched
  std::string PosCount;  // position location: a length, or a text up to which the range runs

 private:
  // The legacy "casetype": any letter case, empty for "lowercase"; anything else raises Exception
  // "CaseType not recognized (%s)".
  void SetCaseType(std::string_view text);
  std::string ConvertCase(std::string_view text, const TRunSettings& settings) const;
  std::string ConvertLocation(TBatchRunContext& context, const std::string& work, const std::string& pattern, int index,
                              TRenInfo& item, TRegexCache& regexCache) const;
};

}  // namespace qorv
