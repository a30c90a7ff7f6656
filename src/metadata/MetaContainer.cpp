/*
 * Steps through the children of a media container and turns counts from a fixed epoch into date
 * text. NextChunk suits a loop: each call reads one header, cuts out the payload as a view and
 * moves the container's position on, until it returns nothing. EpochDateText reduces a count to
 * whole seconds, then to days and a time of day. The two functions share no state.
 */
#include "metadata/MetaContainer.h"

#include "base/DateTime.h"
#include "base/Stuff_Dates.h"
#include "base/Stuff_Numbers.h"

namespace qorv {

std::optional<TChunk> NextChunk(TMetaStream& container, TChunkLayout layout, bool zeroSizeToEnd) {
  const std::int64_t start = container.Position();
  std::int64_t header = 0;
  std::uint64_t size = 0;  // the payload's
  std::string type;
  switch (layout) {
    case TChunkLayout::Box: {
      if (container.BytesLeft() < 8) return std::nullopt;
      std::uint64_t total = container.ReadU32BE();
      type = container.ReadBytes(4);
      header = 8;
      if (total == 1) {
        if (container.BytesLeft() < 8) return std::nullopt;
        total = container.ReadU64BE();
        header = 16;
      } else if (total == 0) {
        if (!zeroSizeToEnd) return std::nullopt;
        return TChunk{std::move(type), container.View(container.Position(), 0)};
      }
      // A total below the header would wrap the unsigned subtraction: a box size of 7 minus 8
      // would give almost 2^64.
      if (total < static_cast<std::uint64_t>(header)) return std::nullopt;
      size = total - static_cast<std::uint64_t>(header);
      break;
    }
    case TChunkLayout::Riff:
      if (container.BytesLeft() < 8) return std::nullopt;
      type = container.ReadBytes(4);
      size = container.ReadU32LE();
      header = 8;
      break;
    case TChunkLayout::Asf: {
      if (container.BytesLeft() < 24) return std::nullopt;
      type = container.ReadBytes(16);
      const std::uint64_t total = container.ReadU64LE();
      header = 24;
      if (total < 24 || total - 24 > static_cast<std::uint64_t>(container.BytesLeft())) return std::nullopt;
      size = total - 24;
      break;
    }
  }
  // Sizes beyond the container are cut by the view; the position stops at the container's end.
  const std::uint64_t left = static_cast<std::uint64_t>(container.BytesLeft());
  // The comparison stays unsigned, so a declared 64-bit size above the signed range is cut to the
  // bytes left before the cast.
  const auto count = static_cast<std::int64_t>(size < left ? size : left);
  TChunk chunk{std::move(type), container.View(start + header, count)};
  container.Skip(count);
  if (layout == TChunkLayout::Riff && (size & 1) != 0) container.Skip(1);
  return chunk;
}

std::string EpochDateText(std::int64_t count, TMediaEpoch epoch) {
  std::int64_t seconds = 0;
  int year = 1;
  switch (epoch) {
    case TMediaEpoch::Seconds1904:
      seconds = count;
      year = 1904;
      break;
    case TMediaEpoch::Ticks1601: {
      const std::optional<std::int64_t> rounded = RoundHalfEven(static_cast<double>(count) / 1e7);
      if (!rounded) return {};
      seconds = *rounded;
      year = 1601;
      break;
    }
    case TMediaEpoch::Nanoseconds2001:
      seconds = count / 1'000'000'000;
      year = 2001;
      break;
  }
  std::int64_t days = seconds / 86400;
  std::int64_t secondOfDay = seconds % 86400;
  // Division truncates toward zero, so a time before the epoch needs a borrow: -1 second gives day
  // 0 and second -1, then day -1 and second 86399, that is 1903-12-31 23:59:59 for Seconds1904.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  const TDateTime date = EncodeDate(year, 1, 1) + static_cast<double>(days);
  // Days out of range are turned away before DecodeDate and FormatDateTimeISO see them.
  if (date < EncodeDate(1, 1, 1) || date > EncodeDate(9999, 12, 31)) return {};
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  const auto second = static_cast<int>(secondOfDay);
  return FormatDateTimeISO(EncodeDateTime(y, m, d, second / 3600, second / 60 % 60, second % 60, 0));
}

}  // namespace qorv
