#pragma once
// JPEG files: the marker segments from the start of the file up to the first scan. The frame header gives the image
// size and coding process; each application segment whose identifier is known goes to a child block (JFIF, XMP,
// extended XMP, EXIF, IPTC in a Photoshop resource block, the JPS stereo descriptor). A file without any of these
// may carry IPTC in an "AXS!" trailer at its end.

#include <cstdint>

#include "metadata/MetaData.h"

namespace qorv {

enum class TJpegMarkerCategory { FrameHeader, Rst, Soi, Eoi, Sos, Dqt, Dri, App, Com, Other };

// The category of a marker's second byte; raises Exception "Invalid marker" when the first byte is not 0xFF.
TJpegMarkerCategory ClassifyJpegMarker(std::uint8_t first, std::uint8_t second);

class TJpegMeta : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void ReadSegments(TMetaStream& stream);
  void ReadApp(TMetaStream& file, TMetaStream& payload);
  void ReadSOF(TMetaStream& stream, std::uint8_t type);
  void ReadTrailerIptc(TMetaStream& stream);
};

// The APP0 "JFIF" segment, read from right after its identifier.
class TJFIF : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

// The APP3 "_JPSJPS_" stereo descriptor, read from right after the identifier's 0 byte (the first byte of the
// descriptor's length). A short or damaged descriptor stores what it has and never raises.
class TJPS : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
