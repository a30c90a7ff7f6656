/*
 * Swaps the text on either side of a chosen separator in each matching item's work text. Apply
 * filters the items and hands each text to SwapAround, which returns it unchanged when there are
 * too few separators.
 */
#include "engine/BatchMethod_Swap.h"

#include <fmt/format.h>

#include "items/RenInfo.h"
#include "engine/BatchRunContext.h"
#include "base/ResourceStrings.h"
#include "base/Stuff_Numbers.h"

namespace qorv {

const TResourceString rsMethodNameSwap("lang.methodname_swap", "Swap");

namespace {

// Occurrences are counted without overlap. With "-" and occurrence 2, "a-b-c" splits at its second
// dash and gives "c-a-b".
std::string SwapAround(const std::string& text, const std::string& separator, int occurrence) {
  std::size_t at = text.find(separator);
  for (int n = 1; n < occurrence && at != std::string::npos; ++n) at = text.find(separator, at + separator.size());
  if (at == std::string::npos) return text;
  return text.substr(at + separator.size()) + separator + text.substr(0, at);
}

}  // namespace

std::string TBatchMethodSwap::GetDisplayName() const { return ResStr(rsMethodNameSwap); }

void TBatchMethodSwap::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  if (Separator.empty()) return;
  if (Occurrence < 1) Occurrence = 1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    context.Progress.Item(i);
    TRenInfo* item = items[i];
    if (!Condition.Matches(*item) || item->ErrorCode() != kStatusOK) continue;
    SetWorkText(*item, ApplyTo, SwapAround(GetWorkText(*item, ApplyTo), Separator, Occurrence));
  }
}

}  // namespace qorv
