#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/EnumTable.h"
#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

enum class TTrimLocation : std::uint8_t { StartAndEnd = 0, Start = 1, End = 2, All = 3 };

// "start_and_end", "start", "end", "all"; any other value raises Exception "Unknown Location (%d)". Reading: any
// letter case; an empty text is start_and_end; anything else raises Exception "Location not recognized (%s)".
extern const TEnumTableOf<TTrimLocation> TrimLocationTable;
inline std::string TrimLocationToStr(TTrimLocation value) { return TrimLocationTable.Text(value); }
inline TTrimLocation StrToTrimLocation(std::string_view text) { return TrimLocationTable.Value(text); }

extern const TResourceString rsMethodNameTrim;

// Removes the characters of a set (or, inverted, all others) from the ends of the name part or everywhere in it.
class TBatchMethodTrim : public TMethodWithSettings<TBatchMethodTrim> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Str("characters", &TBatchMethodTrim::Characters, {.IfEmpty = kDefaultCharacters});
    v.Enum("location", &TBatchMethodTrim::Location, TrimLocationTable, {.JsonOnly = true});
    v.Enum("applyto", &TBatchMethodTrim::ApplyTo, ApplyToTable);
    v.Bool("casesensitive", &TBatchMethodTrim::CaseSensitive);
    v.Bool("inversematch", &TBatchMethodTrim::InverseMatch, {.JsonOnly = true});
  }

  static constexpr const char* kDefaultCharacters = " .,_-";

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "trim";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return {}; }

  std::string Characters;
  TTrimLocation Location = TTrimLocation::StartAndEnd;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool CaseSensitive = false;
  bool InverseMatch = false;

 private:
  // Characters decoded once per run, each folded as the comparison needs it.
  std::vector<char32_t> CharacterSet() const;
  // Text without the removable characters at the places Location names.
  std::string Trim(std::string_view text, const std::vector<char32_t>& set) const;
};

}  // namespace qorv
