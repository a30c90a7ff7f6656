#include "metadata/VorbisComments.h"

#include <string>
#include <string_view>

#include "base/Utf8.h"
#include "metadata/MetaStream.h"

namespace qorv {

namespace {

std::string NormalizeVorbisKey(std::string_view name, TVorbisKeyStyle style) {
  std::string key;
  key.reserve(name.size());
  bool upper = true;
  for (const char c : name) {
    if (c == '_' && style == TVorbisKeyStyle::Flac) {
      upper = true;
      continue;
    }
    key += upper ? AsciiUpperChar(c) : AsciiLowerChar(c);
    upper = false;
  }
  return key;
}

// A length field that claims more than the stream holds is damage: nothing is allocated for it.
std::uint32_t ReadLength(TMetaStream& stream) {
  const std::uint32_t length = stream.ReadU32LE();
  if (length > stream.BytesLeft()) throw EReadError();
  return length;
}

}  // namespace

void ReadVorbisComments(TMetaData& target, TMetaStream& stream, TVorbisKeyStyle style) {
  stream.Skip(ReadLength(stream));  // vendor
  // Every comment takes at least its 4-byte length, so a damaged count ends at the end of the stream.
  const std::uint32_t count = stream.ReadU32LE();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string comment = stream.ReadBytes(ReadLength(stream));
    const std::size_t equals = comment.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = NormalizeVorbisKey(std::string_view(comment).substr(0, equals), style);
    if (style == TVorbisKeyStyle::Ogg && key.starts_with("Coverart")) continue;
    target.AddValue(key, std::string_view(comment).substr(equals + 1));
  }
}

}  // namespace qorv
