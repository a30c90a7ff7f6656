#include "engine/BatchMethod_Renumber.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "base/Regex.h"
#include "items/RenInfo.h"
#include "engine/BatchRunContext.h"
#include "base/ResourceStrings.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"

namespace qorv {

const TResourceString rsMethodNameRenumber("lang.methodname_renumber", "Renumber");

namespace {

// No name can hold more: a larger padding width would only build a huge text for the runner to refuse.
constexpr std::size_t kMaxWidth = 255;

std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::size_t DecimalDigits(std::int64_t value) { return fmt::formatted_size("{}", Magnitude(value)); }

// At least Width digits, zeros in front, the minus sign before them.
std::string PadNumber(std::int64_t value, std::size_t width) {
  const std::string digits = fmt::format("{}", Magnitude(value));
  std::string out = value < 0 ? "-" : "";
  if (digits.size() < width) out.append(width - digits.size(), '0');
  return out + digits;
}

// The matched number plus Difference; none when the digits or the sum do not fit 64 bits.
std::optional<std::int64_t> AddToNumber(std::string_view matched, int difference) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(matched.data(), matched.data() + matched.size(), value);
  if (ec != std::errc() || end != matched.data() + matched.size()) return std::nullopt;
  std::int64_t sum = 0;
  if (__builtin_add_overflow(value, std::int64_t{difference}, &sum)) return std::nullopt;
  return sum;
}

}  // namespace

namespace {
constexpr const char* kChangeTexts[] = {"absolute", "relative"};
constexpr const char* kZeroPadTexts[] = {"auto", "manual", "no"};
}  // namespace

const TEnumTableOf<TRenumberChange> RenumberChangeTable{{.Texts = kChangeTexts}};
const TEnumTableOf<TZeroPadMode> ZeroPadModeTable{{.Texts = kZeroPadTexts}};

std::string TBatchMethodRenumber::GetDisplayName() const { return ResStr(rsMethodNameRenumber); }

void TBatchMethodRenumber::Apply(TRenInfoSpan items, TBatchRunContext& context) {
  if (items.empty()) return;
  TRegex regex(NegativeNumbers ? "(-?\\d+)" : "(\\d+)");
  const std::int64_t first = NewNumber;
  const std::int64_t last = static_cast<std::int64_t>(items.size() - 1) * Skip + NewNumber;
  // The widest of the numbers given out, whichever end it lies at (a negative step counts down).
  const std::size_t autoWidth = std::max(DecimalDigits(first), DecimalDigits(last));
  ForEachSelected(items, context.Progress, kStatusOK, [&](TRenInfo& item, int index) {
    std::string work = GetWorkText(item, ApplyTo);
    const std::vector<TRegexMatch> matches = regex.MatchAll(work);
    if (NumberPosition < 1 || static_cast<std::size_t>(NumberPosition) > matches.size()) return;
    const TRegexMatch& match = matches[static_cast<std::size_t>(NumberPosition) - 1];
    std::int64_t value = 0;
    std::size_t width = 0;
    if (Change == TRenumberChange::Relative) {
      const std::optional<std::int64_t> sum = AddToNumber(match.Group(), NumberDifference);
      if (!sum) return;  // a number too large for 64 bits stays as it is
      value = *sum;
      std::string_view digits = match.Group();
      if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
      width = digits.size();
    } else {
      value = static_cast<std::int64_t>(index) * Skip + NewNumber;
      width = autoWidth;
    }
    if (ZeroPad == TZeroPadMode::Manual) width = static_cast<std::size_t>(std::max(NumberLength, 0));
    if (ZeroPad == TZeroPadMode::No) width = 0;
    const std::string replacement = PadNumber(value, std::min(width, kMaxWidth));
    work.replace(match.ByteBegin(), match.ByteEnd() - match.ByteBegin(), replacement);
    SetWorkText(item, ApplyTo, work);
  });
}

void TBatchMethodRenumber::LoadFromStrings(const TNameValueList& list) {
  TMethodWithSettings::LoadFromStrings(list);
  // The legacy form keeps one number: the difference of a relative change.
  NumberDifference = NewNumber;
}

void TBatchMethodRenumber::SaveToStrings(TNameValueList& list) const {
  TMethodWithSettings::SaveToStrings(list);
  list.SetValue("newnumber", fmt::format("{}", Change == TRenumberChange::Relative ? NumberDifference : NewNumber));
}

}  // namespace qorv
