/*
 * Walks the chain of metadata blocks behind the "fLaC" mark, giving the stream information and the
 * Vorbis comments each a view limited to their own block and passing over other types by length.
 */
#include "metadata/FlacMeta.h"

#include "base/Stuff_Numbers.h"
#include "metadata/MetaStream.h"
#include "metadata/VorbisComments.h"

namespace qorv {

void TFlacMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 4 || stream.ReadBytes(4) != "fLaC") return;
  bool last = false;
  while (!last && stream.BytesLeft() > 0) {
    // The header: last-block flag, 7-bit type, 24-bit length.
    const std::uint32_t header = stream.ReadU32BE();
    last = (header & 0x80000000u) != 0;
    const std::uint32_t type = (header >> 24) & 0x7F;
    const std::int64_t start = stream.Position();
    const std::int64_t length = header & 0xFFFFFF;
    if (length > stream.BytesLeft()) throw EReadError();
    TMetaStream block = stream.View(start, length);
    if (type == 0) {
      ReadStreamInfo(block);
    } else if (type == 4) {
      ReadVorbisComments(*this, block, TVorbisKeyStyle::Flac);
    }
    // Counting from the block's start finds the next header whatever its reader left unread.
    stream.Seek(start + length);
  }
}

void TFlacMeta::ReadStreamInfo(TMetaStream& block) {
  block.Skip(10);  // block and frame size limits
  // 20 bits sample rate, 3 bits channels - 1, 5 bits bits per sample - 1, 36 bits sample count.
  const std::uint64_t word = block.ReadU64BE();
  // The sample rate is the top 20 of 64 bits, hence the shift by 44; the 36-bit sample count fills
  // the bottom.
  const std::uint32_t sampleRate = static_cast<std::uint32_t>(word >> 44);
  const std::uint64_t samples = word & 0xFFFFFFFFFull;
  AddIntValue("SampleRate", sampleRate);
  AddIntValue("TotalSamples", static_cast<std::int64_t>(samples));
  AddIntValue("Channels", ((word >> 41) & 7) + 1);
  AddIntValue("BitsPerSample", ((word >> 36) & 31) + 1);
  // A zero rate must not reach the division. 441000 samples at 44100 Hz give 10 seconds.
  if (sampleRate != 0 && samples != 0) {
    if (const auto seconds = RoundHalfEven(static_cast<double>(samples) / sampleRate))
      AddIntValue("Duration", *seconds);
  }
}

}  // namespace qorv
