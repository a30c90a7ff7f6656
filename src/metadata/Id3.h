#pragma once
// ID3v2 tags (versions 2.2, 2.3 and 2.4): every frame whose identifier is known is stored as one text under a
// descriptive name ("Title", "Lead performer", "Track number" ...). Text frames are read as an encoding byte and
// text, comments and lyrics by their layout (encoding, language, descriptor, text), links as Latin-1; binary frames
// store nothing. Several values in one frame, separated by NUL, are joined with ", ". Unsynchronisation is not
// undone, and compressed or encrypted frames are skipped.
//
// TMp3Meta reads an MP3 file's ID3v2 tag at the start of the file; the audio frames and an ID3v1 tag at the end
// are not read.

#include <cstdint>
#include <string>
#include <string_view>

#include "metadata/MetaData.h"

namespace qorv {

class TID3 : public TMetaData {
 public:
  // Reads the tag that starts at the stream's position ("ID3"); anything else stores nothing. The frames are read
  // from a view of the tag's bytes, so none reaches past the tag.
  void LoadFromStream(TMetaStream& stream) override;

  // A "(number)" genre reference as its name: "(17)" and "(17)Rock" give "Rock". Genre 0, unknown numbers, plain
  // numbers and free text stay as they are.
  static std::string GenreName(std::string_view text);

  // From the tag header: the major version (1 to 4) and the revision.
  std::uint8_t Version = 0;
  std::uint8_t Revision = 0;

 private:
  bool ReadFrame(TMetaStream& tag);
  std::uint32_t ReadSize(TMetaStream& stream) const;
};

class TMp3Meta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
