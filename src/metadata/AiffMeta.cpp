#include "metadata/AiffMeta.h"

#include <string>

#include "metadata/Id3.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

void TAiffMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  while (stream.BytesLeft() > 0 && ReadForm(stream)) {
  }
}

bool TAiffMeta::ReadForm(TMetaStream& stream) {
  if (stream.BytesLeft() < 12) return false;
  const std::string id = stream.ReadBytes(4);
  const std::uint32_t size = stream.ReadU32BE();
  // The size is unsigned: a container that claims more than the file holds ends with the file.
  TMetaStream form = stream.View(stream.Position(), size);
  stream.Seek(stream.Position() + form.Size());
  const std::string type = form.ReadAvailable(4);
  if (id != "FORM" || (type != "AIFF" && type != "AIFC")) return false;
  while (form.BytesLeft() >= 8) {
    const std::string chunkId = form.ReadBytes(4);
    const std::uint32_t chunkSize = form.ReadU32BE();
    const std::int64_t start = form.Position();
    if (chunkSize > form.BytesLeft()) break;  // a chunk past its container ends the walk
    if (chunkSize > 0) {
      TMetaStream chunk = form.View(start, chunkSize);
      ReadChunk(chunkId, chunk);
    }
    form.Seek(start + chunkSize + (chunkSize & 1));  // chunks are padded to an even length
  }
  return true;
}

void TAiffMeta::ReadChunk(std::string_view id, TMetaStream& chunk) {
  if (id == "COMM") {
    AddIntValue("NumChannels", chunk.ReadU16BE());
  } else if (id == "ID3 ") {
    Children.GetOrAdd<TID3>(1).LoadFromStream(chunk);
  } else if (id == "NAME" || id == "AUTH" || id == "(c) ") {
    const std::string_view key = id == "NAME" ? "Name" : id == "AUTH" ? "Author" : "Copyright";
    AddValue(key, ReadMacRomanString(chunk, chunk.Size()));
  }
}

}  // namespace qorv
