#pragma once
// TIFF-structured metadata: the byte-order header, IFD0, the Exif and GPS sub-IFDs, IFD1, a Nikon maker note, and
// the XMP and IPTC blocks that TIFF files embed by tag. Every entry whose tag is known becomes one text value under
// its EXIF name ("DateTimeOriginal", "GPSLatitude" ...); a few codes become descriptive texts ("Rotate 90 CW").
//
// TExif is the EXIF child block of the image readers; TTiffMeta reads TIFF files and the TIFF-based raw formats,
// TOrfMeta and TRW2Meta differ from it only in the header magic they accept.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/MetaData.h"

namespace qorv {

class TExif : public TMetaData {
 public:
  enum TTagTable : std::uint8_t { ttMain = 0, ttGps = 1, ttMakerNote = 2 };

  // Reads the block from the stream's position, the first byte of the TIFF header ("II" or "MM"); offsets count
  // from that header. A header that is not valid leaves the block empty.
  void LoadFromStream(TMetaStream& stream) override;

  // The entry's name in the table; empty for a tag that the table does not know.
  static std::string_view GetTagName(std::uint16_t tag, TTagTable table);

  // A second header magic accepted besides 42; 0 unless the TIFF reader family sets it.
  std::uint16_t AltMagic = 0;
  // The table that names this block's entries: main for every block a reader attaches, maker note for TMakerNote.
  TTagTable TagTable = ttMain;
  // The stream position of the block's TIFF header.
  std::int64_t Base = 0;
  // 0 little-endian ("II"), 1 big-endian ("MM").
  std::uint8_t ByteOrder = 0;

 protected:
  // Checks the byte order, the magic and the first-IFD offset and goes to the first IFD; Base is set to the
  // header's position when SetBase.
  bool ReadHeader(TMetaStream& stream, bool setBase);
  // Reads one IFD at the stream's position; returns false when the IFD was not read (a repeat or too deep).
  bool ReadIFD(TMetaStream& stream, TTagTable table);

  std::uint16_t ReadWord(TMetaStream& stream) const;
  std::uint32_t ReadDWord(TMetaStream& stream) const;
  // Starts a load: no IFD of an earlier load counts as visited.
  void ResetVisited() { visited_.clear(); }

 private:
  struct TEntryValue {
    std::string Text;
    std::optional<std::uint32_t> Number;
  };
  void ReadEntry(TMetaStream& stream, TTagTable table);
  TEntryValue ReadEntryValue(TMetaStream& stream, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                             std::uint32_t field, TTagTable table);
  std::string ReadRational(TMetaStream& stream, bool isSigned);
  void FollowPointer(TMetaStream& stream, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::uint32_t offset);
  void ReadMakerNote(TMetaStream& stream);
  void LoadEmbeddedBlock(TMetaStream& stream, TMetaDataClass metaClass, int order, std::uint64_t size);

  // The IFD positions read so far and the nesting depth of the IFD being read: pointer loops and deep chains end.
  std::vector<std::int64_t> visited_;
  int depth_ = 0;
};

// A Nikon maker note: a TIFF header of its own (offsets count from it), entries named by the maker-note table.
class TMakerNote : public TExif {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

class TTiffMeta : public TMetaData {
 public:
  // Attaches the TExif child, with GetTiffMagic as its second magic, and loads it from the start of the file.
  void LoadFromStream(TMetaStream& stream) override;
  // The second header magic that the family's files may carry.
  virtual std::uint16_t GetTiffMagic() const { return 42; }
};

class TRW2Meta : public TTiffMeta {
 public:
  std::uint16_t GetTiffMagic() const override { return 85; }
};

class TOrfMeta : public TTiffMeta {
 public:
  std::uint16_t GetTiffMagic() const override { return 0x4F52; }
};

}  // namespace qorv
