// Every sample file that the image readers serve loads, and the values that the item analysis takes from it match
// the table, written once from ExifTool's view of the files (tests/fixtures/corpus-table.py). Where the readers
// differ from ExifTool by design, the row holds the readers' value and says why.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "items/RenInfo.h"
#include "metadata/CorpusSamples.h"
#include "metadata/Exif.h"
#include "metadata/JpegMeta.h"
#include "metadata/MetaFileFactory.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

struct TCorpusRow {
  const char* file;
  const char* make;
  const char* model;
  int width, height;
  int orientation;  // 0: none
  bool gps;
  double latitude, longitude;
  int dpi;
  const char* dateTaken;
};

const TCorpusRow kRows[] = {
    {"AFCP.jpg", "", "", 8, 8, 0, false, 0, 0, 72, "2005:12:23"},
    {"Apple.jpg", "Apple", "iPhone 7", 4032, 3024, 1, true, 53.3828472222222, -1.45667777777778, 72, "2016:09:28 18:18:05"},
    {"Canon.jpg", "Canon", "Canon EOS DIGITAL REBEL", 160, 120, 1, false, 0, 0, 180, "2003:12:04 06:46:52"},
    {"CanonRaw.cr2", "Canon", "Canon EOS 350D DIGITAL", 3456, 2304, 1, false, 0, 0, 72, "2005:08:03 18:59:18"},
    {"Casio.jpg", "CASIO", "QV-3000EX", 2048, 1536, 1, false, 0, 0, 72, "2000:03:31 10:44:15"},
    // a JFIF density without unit is an aspect ratio, not a resolution; the date is in a maker block that is not read
    {"CasioQVCI.jpg", "", "", 8, 8, 0, false, 0, 0, 72, ""},
    // the raw image's size is in a SubIFD, which is not followed
    {"DNG.dng", "Canon", "Canon EOS 350D DIGITAL", 8, 8, 1, false, 0, 0, 72, "2005:08:03 18:59:18"},
    // the EXIF make and model (ExifTool prefers a CIFF block); the JFIF resolution comes first
    {"ExifTool.jpg", "FUJIFILM", "FinePix2400Zoom", 100, 80, 1, false, 0, 0, 144, "2001:05:19 18:36:41"},
    {"ExifTool.jps", "", "", 8, 8, 0, false, 0, 0, 72, ""},
    {"ExifTool.tif", "Canon", "Canon EOS DIGITAL REBEL", 160, 120, 0, false, 0, 0, 180, "2004:02:20"},
    {"ExtendedXMP.jpg", "", "", 8, 8, 0, false, 0, 0, 72, "2008:10:20 19:54:15"},
    {"FLIR.jpg", "FLIR Systems AB", "FLIR_i7", 240, 240, 1, false, 0, 0, 72, "2012:02:11 14:17:08"},
    {"FotoStation.jpg", "", "", 8, 8, 0, false, 0, 0, 72, ""},
    {"GPS.jpg", "FUJIFILM", "FinePixS1Pro", 2400, 1600, 1, true, 54.9896666666667, -1.91416666666667, 300, "2002:07:13 15:58:28"},
    {"Google.jpg", "Google", "Pixel 8 Pro", 3072, 4080, 1, true, 40.4000694444444, -3.71464722222222, 72, "2023:10:06 22:53:51"},
    {"IPTC.jpg", "", "", 8, 8, 0, false, 0, 0, 72, "2004:02:26"},
    // a JFIF density without unit is an aspect ratio, not a resolution
    {"InfiRay.jpg", "Infisense", "P2_USB_IR", 8, 8, 1, false, 0, 0, 72, "2023:02:08 12:24:35"},
    {"JVC.jpg", "JVC", "GR-DV500", 1280, 960, 1, false, 0, 0, 72, "2004:06:26 12:36:46"},
    {"MWG.jpg", "", "", 8, 8, 6, false, 0, 0, 96, "2001:01:01 01:11:11"},
    {"Nikon.jpg", "NIKON", "E775", 1600, 1200, 1, false, 0, 0, 300, "2001:08:01 12:57:23"},
    // the raw image's size is in a SubIFD, which is not followed
    {"Nikon.nef", "NIKON CORPORATION", "NIKON D70", 160, 106, 1, false, 0, 0, 300, "2004:06:09 16:02:35"},
    // the JFIF resolution comes before the EXIF one
    {"NikonD70.jpg", "NIKON CORPORATION", "NIKON D70", 3008, 2000, 1, false, 0, 0, 72, "2005:01:14 08:57:59"},
    {"Olympus.jpg", "OLYMPUS OPTICAL CO.,LTD", "C2000Z", 640, 480, 1, false, 0, 0, 72, "1999:12:06 16:38:40"},
    {"Olympus2.jpg", "OLYMPUS IMAGING CORP.", "u760,S760", 3072, 2304, 1, false, 0, 0, 314, "2007:02:16 15:09:13"},
    {"Panasonic.jpg", "Panasonic", "DMC-FZ3", 2016, 1512, 1, false, 0, 0, 72, "2004:08:28 15:55:46"},
    // the size is in the embedded JPEG, which is not read; the raw IFD0's tag 0x011A is read as XResolution
    {"Panasonic.rw2", "Panasonic", "DMC-LX3", 0, 0, 1, false, 0, 0, 1, "2008:08:06 15:21:56"},
    // the resolution is in a Photoshop resource that is not read
    {"PhotoMechanic.jpg", "", "", 8, 8, 0, false, 0, 0, 72, "2006:10:29"},
    {"Ricoh.jpg", "RICOH", "Caplio RR1", 2272, 1704, 1, false, 0, 0, 72, "2001:11:07 13:08:41"},
    {"Sigma.jpg", "SIGMA", "SIGMA SD10", 2268, 1512, 1, false, 0, 0, 180, "2003:11:27 10:31:34"},
    {"Unknown.jpg", "Rollei", "dk4010", 2272, 1704, 1, false, 0, 0, 72, "2005:08:10 06:24:38"},
    {"Writer.jpg", "", "", 8, 8, 0, false, 0, 0, 72, ""},
    {"XMP.jpg", "FUJIFILM", "FinePix2400Zoom", 100, 80, 1, false, 0, 0, 72, "2001:05:19 18:36:41"},
};

bool IsImageReader(const TMetaData* reader) {
  return reader && (typeid(*reader) == typeid(TJpegMeta) || typeid(*reader) == typeid(TTiffMeta) ||
                    typeid(*reader) == typeid(TOrfMeta) || typeid(*reader) == typeid(TRW2Meta));
}

std::string OrientationText(int value) {
  static const char* const kTexts[] = {"",
                                       "Horizontal (normal)",
                                       "Mirror horizontal",
                                       "Rotate 180",
                                       "Mirror vertical",
                                       "Mirror horizontal and rotate 270 CW",
                                       "Rotate 90 CW",
                                       "Mirror horizontal and rotate 90 CW",
                                       "Rotate 270 CW"};
  return value >= 0 && value <= 8 ? kTexts[value] : "";
}

TEST(CorpusTable, EverySampleOfTheImageReadersIsInTheTable) {
  QORV_REQUIRE_SHARED(shared);
  test::ExpectEverySampleListed(shared / "corpus" / "media", kRows, IsImageReader);
}

TEST(CorpusTable, ValuesMatch) {
  QORV_REQUIRE_SHARED(shared);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.file);
    const auto analysed = test::AnalysedSample(shared / "corpus" / "media" / row.file, IsImageReader);
    const TRenInfo& item = *analysed;
    ASSERT_NE(item.MetaData(), nullptr);
    const TMetaData& meta = *item.MetaData();
    EXPECT_EQ(meta.GetValue("Make"), row.make);
    EXPECT_EQ(meta.GetValue("Model"), row.model);
    EXPECT_EQ(item.Media().Width, row.width);
    EXPECT_EQ(item.Media().Height, row.height);
    EXPECT_EQ(meta.GetValue("Orientation"), OrientationText(row.orientation));
    EXPECT_EQ(item.Media().DPI, row.dpi);
    EXPECT_EQ(item.Media().MediaDate, TMetaData::ParseDateTime(row.dateTaken)) << meta.GetValue("DateTaken");
    EXPECT_EQ(item.Media().GpsExists, row.gps);
    if (row.gps) test::ExpectGpsPosition(item, row.latitude, row.longitude);
  }
}

}  // namespace
}  // namespace qorv
