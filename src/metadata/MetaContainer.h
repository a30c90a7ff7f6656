#pragma once
// What the container readers share: one walk over the children of a box, chunk or object, and the dates that
// media files count from a fixed epoch.
//
// A child's payload is handed over as a view of its container, and the walk goes on at the child's declared end
// whatever its reader consumed, so a damaged child can neither run over its siblings nor stall the walk.

#include <cstdint>
#include <optional>
#include <string>

#include "metadata/MetaStream.h"

namespace qorv {

// Containers nest no deeper than this; a deeper one is skipped.
inline constexpr int kMaxContainerDepth = 16;

enum class TChunkLayout {
  // QuickTime/ISO box: 32-bit big-endian size (header included), 4-byte type; a size of 1 is followed by a
  // 64-bit size.
  Box,
  // RIFF chunk: 4-byte identifier, 32-bit little-endian size (header excluded), a pad byte after an odd size.
  Riff,
  // ASF object: 16-byte GUID, 64-bit little-endian size (header included).
  Asf,
};

struct TChunk {
  // The type as its raw bytes: 4 for boxes and chunks, 16 for ASF objects.
  std::string Type;
  // The payload, cut to what the container holds.
  TMetaStream Payload;
};

// The child at the container's position; the position moves to the child's declared end. Nothing when too few
// bytes are left for a header, when a box or object declares a size below its own header, or when an object runs
// past its container: that ends the container. A box of size 0 ends it too unless ZeroSizeToEnd; then the box
// comes back with an empty payload and the position right after its header, so that its contents are walked as
// siblings (an ISO box of size 0 runs to the end of the file).
std::optional<TChunk> NextChunk(TMetaStream& container, TChunkLayout layout, bool zeroSizeToEnd = false);

enum class TMediaEpoch {
  Seconds1904,      // QuickTime: seconds since 1904-01-01
  Ticks1601,        // ASF: 100 ns since 1601-01-01, rounded to whole seconds
  Nanoseconds2001,  // Matroska: signed nanoseconds since 2001-01-01, truncated to whole seconds
};

// The instant as "yyyy-mm-dd hh:nn:ss", without any time-zone conversion; empty outside the years 1 to 9999.
std::string EpochDateText(std::int64_t count, TMediaEpoch epoch);

}  // namespace qorv
