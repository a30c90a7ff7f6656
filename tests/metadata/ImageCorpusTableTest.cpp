// Every sample file that the PNG, GIF, BMP, ICO, PSD, XCF and JPEG 2000 readers serve loads, and the values that
// the item analysis takes from it match the table, written once from ExifTool's view of the files
// (tests/fixtures/corpus-table.py --images). Where the readers differ from ExifTool by design, the row holds the
// readers' value and says why.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "items/RenInfo.h"
#include "metadata/BmpMeta.h"
#include "metadata/CorpusSamples.h"
#include "metadata/GifMeta.h"
#include "metadata/IcoMeta.h"
#include "metadata/Jpeg2000Meta.h"
#include "metadata/PngMeta.h"
#include "metadata/PsdMeta.h"
#include "metadata/XcfMeta.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

struct TImageCorpusRow {
  const char* file;
  int width, height;
  const char* brand;
  const char* colorMode;
  const char* frames;
  const char* duration;
  const char* title;
  const char* author;
};

const TImageCorpusRow kRows[] = {
    {"BMP.bmp", 8, 8, "", "", "", "", "", ""},
    // a GIF89a stores its count of graphic control extensions and their delay, 0 for a still image
    {"GIF.gif", 8, 8, "", "", "0", "0", "GIF with XMP", ""},
    {"GIMP.xcf", 8, 8, "", "RGB", "", "", "Test Picture", "Phil Harvey"},
    {"ICO.ico", 1, 1, "", "", "", "", "", ""},
    // a bare JPEG XL codestream, not a container: nothing is read
    {"JXL.jxl", 0, 0, "", "", "", "", "", ""},
    // the EXIF is in a "uuid" box, which is not read
    {"Jpeg2000.jp2", 16, 16, "JPEG 2000 Image", "", "", "", "", ""},
    {"PNG.png", 16, 16, "", "", "", "", "", "Phil Harvey"},
    {"Photoshop.psd", 8, 8, "", "RGB", "", "", "Test Picture", "Phil Harvey"},
};

bool IsImageReader(const TMetaData* reader) {
  static const std::set<std::type_index> kReaders{typeid(TPngMeta), typeid(TGifMeta),     typeid(TBmpMeta),
                                                  typeid(TIcoMeta), typeid(TPsdMeta),     typeid(TXcfMeta),
                                                  typeid(TJpeg2000Meta)};
  return reader && kReaders.contains(typeid(*reader));
}

TEST(ImageCorpusTable, EverySampleOfTheReadersIsInTheTable) {
  QORV_REQUIRE_SHARED(shared);
  test::ExpectEverySampleListed(shared / "corpus" / "media", kRows, IsImageReader);
}

TEST(ImageCorpusTable, ValuesMatch) {
  QORV_REQUIRE_SHARED(shared);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.file);
    const auto analyzed = test::AnalysedSample(shared / "corpus" / "media" / row.file, IsImageReader);
    const TRenInfo& item = *analyzed;
    const TMetaData& meta = *item.MetaData();
    EXPECT_EQ(item.Media().Width, row.width);
    EXPECT_EQ(item.Media().Height, row.height);
    EXPECT_EQ(meta.GetValue("MajorBrand"), row.brand);
    EXPECT_EQ(meta.GetValue("ColorMode"), row.colorMode);
    EXPECT_EQ(meta.GetValue("FrameCount"), row.frames);
    EXPECT_EQ(meta.GetValue("Duration"), row.duration);
    EXPECT_EQ(meta.GetValue("Title"), row.title);
    EXPECT_EQ(meta.GetValue("Author"), row.author);
  }
}

}  // namespace
}  // namespace qorv
