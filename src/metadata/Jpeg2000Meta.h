#pragma once
// The box structure of JPEG 2000 family files and of the JPEG XL container: the major brand as a readable name,
// the image size from the image header box, the texts of "xml " boxes under keys built from their element paths,
// and the movie of a Motion JPEG 2000 file as a child block.

#include "metadata/MetaData.h"

namespace qorv {

class TJpeg2000Meta : public TMetaData {
 public:
  // The inherited normalisation, then the whole key in lower case with a capital first letter (an element
  // exif:CreateDate gives Createdate).
  std::string NormalizeKey(std::string_view name) const override;
  void LoadFromStream(TMetaStream& stream) override;

 private:
  void WalkBoxes(TMetaStream& stream, int depth);
};

}  // namespace qorv
