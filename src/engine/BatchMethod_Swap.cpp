#include "engine/BatchMethod_Swap.h"

#include <fmt/format.h>

#include "core/RenInfo.h"
#include "core/ResourceStrings.h"
#include "core/Stuff_Numbers.h"

namespace qorv {

const TResourceString rsMethodNameSwap("lang.methodname_swap", "Swap");

namespace {

std::string SwapAround(const std::string& text, const std::string& separator, int occurrence) {
  std::size_t at = text.find(separator);
  for (int n = 1; n < occurrence && at != std::string::npos; ++n) at = text.find(separator, at + separator.size());
  if (at == std::string::npos) return text;
  return text.substr(at + separator.size()) + separator + text.substr(0, at);
}

}  // namespace

std::string TBatchMethodSwap::GetDisplayName() const { return ResStr(rsMethodNameSwap); }

void TBatchMethodSwap::Apply(TRenInfoSpan items, bool /*testMode*/) {
  if (Separator.empty()) return;
  if (Occurrence < 1) Occurrence = 1;
  for (TRenInfo* item : items) {
    if (!Condition.Matches(*item) || item->ErrorCode() != kStatusOK) continue;
    SetWorkText(*item, ApplyTo, SwapAround(GetWorkText(*item, ApplyTo), Separator, Occurrence));
  }
}

void TBatchMethodSwap::LoadFromStrings(const TNameValueList& list) {
  Separator = list.Get("separator");
  ApplyTo = StrToApplyTo(list.Get("applyto"));
  Occurrence = StrToIntDef(list.Get("occurrence"), 0);
}

void TBatchMethodSwap::SaveToStrings(TNameValueList& list) const {
  list.SetValue("separator", Separator);
  list.SetValue("applyto", ApplyToToStr(ApplyTo));
  list.SetValue("occurrence", fmt::format("{}", Occurrence));
}

void TBatchMethodSwap::LoadFromJSON(const TJson& obj) {
  TBatchMethod::LoadFromJSON(obj);
  Separator = GetStr(obj, "separator", "");
  ApplyTo = StrToApplyTo(GetStr(obj, "applyto", ""));
  Occurrence = GetInt(obj, "occurrence", 0);
}

TJson TBatchMethodSwap::SaveToJSON() const {
  TJson obj = TBatchMethod::SaveToJSON();
  obj["separator"] = Separator;
  obj["applyto"] = ApplyToToStr(ApplyTo);
  obj["occurrence"] = Occurrence;
  return obj;
}

}  // namespace qorv
