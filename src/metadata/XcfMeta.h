#pragma once
// GIMP's native images: file version, size, colour mode and compression, and the metadata parasites: EXIF and XMP
// become child blocks, and the entries of GIMP's own metadata document go to the EXIF, XMP and IPTC blocks or to
// the file's own values.

#include <string>
#include <string_view>

#include "metadata/MetaData.h"

namespace qorv {

class TXcfMeta : public TMetaData {
 public:
  // Raises EConvertError for a version tag whose digits are no number, before anything is stored, and EXmlError
  // for a malformed metadata document.
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void ReadParasites(TMetaStream& parasites);
  void ReadParasite(const std::string& name, TMetaStream& data);
  // GIMP's own document of metadata entries ("Exif.Photo.Make" ...); malformed XML raises EXmlError.
  void ReadImageMetadata(std::string_view text);
};

}  // namespace qorv
