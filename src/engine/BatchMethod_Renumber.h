#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/EnumTable.h"
#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

enum class TRenumberChange : std::uint8_t { Absolute = 0, Relative = 1 };
enum class TZeroPadMode : std::uint8_t { Auto = 0, Manual = 1, No = 2 };

// "relative" for Relative, "absolute" for anything else; reading is lenient the same way.
extern const TEnumTableOf<TRenumberChange> RenumberChangeTable;
inline std::string RenumberChangeToStr(TRenumberChange value) { return RenumberChangeTable.Text(value); }
inline TRenumberChange StrToRenumberChange(std::string_view text) { return RenumberChangeTable.Value(text); }
// "manual", "no", else "auto"; reading is lenient the same way.
extern const TEnumTableOf<TZeroPadMode> ZeroPadModeTable;
inline std::string ZeroPadModeToStr(TZeroPadMode value) { return ZeroPadModeTable.Text(value); }
inline TZeroPadMode StrToZeroPadMode(std::string_view text) { return ZeroPadModeTable.Value(text); }

extern const TResourceString rsMethodNameRenumber;

// Replaces the n-th number of the name part by a number counted from the item's place in the list, or by the old
// number plus a difference.
class TBatchMethodRenumber : public TMethodWithSettings<TBatchMethodRenumber> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Int("numberposition", &TBatchMethodRenumber::NumberPosition, 1);
    v.Enum("change", &TBatchMethodRenumber::Change, RenumberChangeTable);
    v.Int("newnumber", &TBatchMethodRenumber::NewNumber, 1);
    v.Int("numberdifference", &TBatchMethodRenumber::NumberDifference, 1, {.JsonOnly = true});
    v.Int("skip", &TBatchMethodRenumber::Skip, 1);
    v.Enum("zeropad", &TBatchMethodRenumber::ZeroPad, ZeroPadModeTable);
    v.Int("numberlength", &TBatchMethodRenumber::NumberLength, 3);
    v.Enum("applyto", &TBatchMethodRenumber::ApplyTo, ApplyToTable);
    v.Bool("negativenumbers", &TBatchMethodRenumber::NegativeNumbers);
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  void LoadFromStrings(const TNameValueList& list) override;
  void SaveToStrings(TNameValueList& list) const override;
  static constexpr const char* kMethodId = "renumber";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return {}; }

  int NumberPosition = 0;  // from 1
  TRenumberChange Change = TRenumberChange::Absolute;
  TApplyTo ApplyTo = TApplyTo::Name;
  int NewNumber = 0;         // absolute: the first item's number
  int NumberDifference = 0;  // relative: added to the old number
  int Skip = 0;              // absolute: step from one list position to the next
  TZeroPadMode ZeroPad = TZeroPadMode::Auto;
  int NumberLength = 0;  // manual padding: at least this many digits
  bool NegativeNumbers = false;
};

}  // namespace qorv
