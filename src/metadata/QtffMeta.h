#pragma once
// QuickTime movies, MPEG-4 audio and video and HEIF-family images: their box structure. Stored are the brand, the
// movie's duration and times, the largest frame of all tracks and image properties, the user-data texts, the
// iTunes-style item list under the names of the QuickTime metadata keys, and the EXIF and XMP of HEIF items and
// "XMP_" boxes as child blocks. The JPEG 2000 reader nests one for a Motion JPEG 2000 movie.

#include <string_view>

#include "metadata/MetaData.h"

namespace qorv {

class TQtffMeta : public TMetaData {
 public:
  // "LocationISO6709" and "GPSCoordinates" hold an ISO 6709 position ("+40.7579-073.9855/"): it is stored as
  // "GPSLatitude", "GPSLongitude" and "GPSAltitude" (degrees, minutes and seconds with a direction letter), and
  // a text that is no such position stores nothing.
  void AddValue(std::string_view key, std::string_view value) override;
  void LoadFromStream(TMetaStream& stream) override;
};

}  // namespace qorv
