/*
 * Assembles JPEG files from single segments, loads them into TJpegMeta and checks both the values
 * and which source wins when several hold the same one. The walk goes from marker to marker after
 * the start of image and stops at the scan data. EXIF, XMP and JFIF segments become child blocks,
 * and GetValue on the JPEG block also answers from them. An IPTC trailer counts only when no such
 * block was found. Some damage ends the walk quietly and some raises an exception, so both
 * outcomes are tested.
 */
#include "metadata/JpegMeta.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "metadata/Exif.h"
#include "metadata/Iptc.h"
#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"
#include "metadata/Xmp.h"

namespace qorv {
namespace {

using test::JpegSegment;
using test::TTiffBuilder;
using test::U16;

const std::string kSoi = "\xFF\xD8";
// The scan header is followed by raw data and the end-of-image marker. Whatever a test appends
// after this lies behind the point where the walk stops.
const std::string kSos = JpegSegment(0xDA, std::string(10, '\x01')) + "scan data\xFF\xD9";

// The payload is the sample precision of 8 bits, the height, the width, the component count of 3
// and three bytes for each component. The height comes first in the file, unlike in the
// parameters.
std::string Sof(std::uint8_t marker, int width, int height) {
  return JpegSegment(marker, "\x08" + U16(height, true) + U16(width, true) + "\x03" + std::string(9, '\x01'));
}

// The explicit length of 6 keeps both zero bytes, which a plain literal would lose. The marker is
// a parameter because EXIF is also tested in an APP0 segment.
std::string ExifApp(std::uint8_t marker, const std::string& tiff) {
  return JpegSegment(marker, std::string("Exif\0\0", 6) + tiff);
}

// All four entries sit in IFD0, even the original date, which normally belongs in the Exif
// sub-IFD. The resolution unit 2 means inches.
std::string ExifWith(const std::string& dateOriginal, int xResolution) {
  const TTiffBuilder b(true);
  return b.Build({{{b.Ascii(0x010F, "Cam"), b.Rational(0x011A, {{static_cast<std::uint32_t>(xResolution), 1}}),
                    b.Short(0x0128, {2}), b.Ascii(0x9003, dateOriginal)}}});
}

// The density is written twice, for X and Y, and the last two bytes give a thumbnail of 0 by 0.
// The version bytes 1 and 2 read as 1.02.
std::string Jfif(std::uint8_t unit, int density) {
  return JpegSegment(0xE0, std::string("JFIF\0\x01\x02", 7) + static_cast<char>(unit) + U16(density, true) +
                               U16(density, true) + std::string(2, '\0'));
}

std::string XmpApp(const std::string& property) {
  return JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\"><rdf:Description "
                               "xmlns:e=\"e\" " + property + "/></rdf:RDF></x:xmpmeta>");
}

// The offset stored after "AXS!" is 12 less than the place where the IPTC block starts: a body of
// 100 bytes stores 88. A body shorter than 12 bytes would make the unsigned subtraction wrap.
std::string AxsTrailer(const std::string& body) {
  const std::string iptc = test::IptcDataSet(2, 25, "trailer");
  const std::string block = "IPTC" + std::string(8, '\0') + iptc;
  const auto start = static_cast<std::uint32_t>(body.size());
  return body + block + "AXS!" + test::U32(start - 12, true) + std::string(4, '\0');
}

std::unique_ptr<TJpegMeta> Load(const std::string& bytes) { return test::LoadBlock<TJpegMeta>(bytes); }

TEST(JpegMeta, CameraJpeg) {
  // The 0xC4 segment holds Huffman tables although its marker lies among those of the frame
  // headers, so it must not be read as one. The 1 by 1 frame after the scan must not replace the
  // 640 by 480.
  const auto jpeg = Load(kSoi + ExifApp(0xE1, ExifWith("2019:01:01 00:00:00", 180)) +
                         JpegSegment(0xDB, std::string(65, '\x02')) + Sof(0xC0, 640, 480) +
                         JpegSegment(0xC4, std::string(20, '\x03')) + kSos + Sof(0xC2, 1, 1));
  ASSERT_EQ(jpeg->Children.Count(), 1u);
  EXPECT_EQ(jpeg->Children[0].ClassName(), "TExif");
  EXPECT_EQ(jpeg->GetValue("ImageWidth"), "640");
  EXPECT_EQ(jpeg->GetValue("ImageHeight"), "480");
  EXPECT_EQ(jpeg->GetValue("EncodingProcess"), "Baseline DCT, Huffman coding");
  EXPECT_EQ(jpeg->GetValue("BitsPerSample"), "8");
  EXPECT_EQ(jpeg->GetValue("ColorComponents"), "3");
  EXPECT_EQ(jpeg->GetValue("Make"), "Cam");
  EXPECT_EQ(Load(kSoi + Sof(0xC2, 2, 2) + kSos)->GetValue("EncodingProcess"), "Progressive DCT, Huffman coding");
}

TEST(JpegMeta, BlockPriorities) {
  // The EXIF segment comes last, yet the XMP date and the JFIF density win over it, so the
  // priority does not follow the file order. The lower-case key also shows that lookup ignores
  // case.
  const auto jpeg = Load(kSoi + Jfif(1, 96) + XmpApp("e:DateTimeOriginal=\"2020-01-02T03:04:05\"") +
                         ExifApp(0xE1, ExifWith("2019:01:01 00:00:00", 180)) + kSos);
  ASSERT_EQ(jpeg->Children.Count(), 3u);
  EXPECT_EQ(jpeg->GetValue("datetimeoriginal"), "2020-01-02T03:04:05");
  EXPECT_EQ(jpeg->GetValue("XResolution"), "96");
  EXPECT_EQ(jpeg->GetValue("JFIFVersion"), "1.02");
  // A JFIF density without unit is an aspect ratio: the EXIF resolution counts.
  const auto aspect = Load(kSoi + Jfif(0, 1) + ExifApp(0xE1, ExifWith("2019:01:01 00:00:00", 180)) + kSos);
  EXPECT_EQ(aspect->GetValue("XResolution"), "180");
  EXPECT_EQ(aspect->GetValue("ResolutionUnit"), "inches");
}

// Cutting the first byte off the frame header leaves three 0xFF bytes before 0xC0: two fill bytes
// and the one that belongs to the marker.
TEST(JpegMeta, SegmentWalk) {
  // EXIF in an APP0 marker, an empty APP segment and fill bytes before a marker.
  const auto jpeg = Load(kSoi + ExifApp(0xE0, ExifWith("2019:01:01 00:00:00", 72)) + std::string("\xFF\xE5\x00\x02", 4) +
                         "\xFF\xFF\xFF" + Sof(0xC0, 5, 6).substr(1) + kSos);
  EXPECT_EQ(jpeg->GetValue("Make"), "Cam");
  EXPECT_EQ(jpeg->GetValue("ImageWidth"), "5");
  // A length below 2 ends the walk without error; what came before stays.
  const auto shortLength = Load(kSoi + Sof(0xC0, 7, 8) + std::string("\xFF\xFE\x00\x01", 4) + Sof(0xC1, 9, 9));
  // The length counts its own two bytes, so 1 is impossible and the next marker cannot be located.
  // The 9 by 9 frame behind it is never reached.
  EXPECT_EQ(shortLength->GetValue("ImageWidth"), "7");
  EXPECT_EQ(Load("GIF89a")->Values.Count(), 0u);
  // A zero byte where a marker must start is an error, unlike the short length above.
  EXPECT_THROW(Load(kSoi + Sof(0xC0, 7, 8) + std::string("\0\xDA", 2)), Exception);
  // The segment announces four payload bytes but the data ends after two, so reading it fails.
  EXPECT_THROW(Load(kSoi + JpegSegment(0xE1, "Exif").substr(0, 6)), EReadError);
  EXPECT_EQ(ClassifyJpegMarker(0xFF, 0xC8), TJpegMarkerCategory::FrameHeader);
  EXPECT_EQ(ClassifyJpegMarker(0xFF, 0xD3), TJpegMarkerCategory::Rst);
  EXPECT_EQ(ClassifyJpegMarker(0xFF, 0xDC), TJpegMarkerCategory::Other);
  // The exception is caught by hand to compare its text as well as its type.
  try {
    ClassifyJpegMarker(0x00, 0xD8);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid marker");
  }
}

// A second EXIF segment adds only what the first lacked: its GPS position gains no second reference letter.
TEST(JpegMeta, SecondExifSegmentKeepsTheFirstPosition) {
  // The pointer entry names the second IFD by its index in the list, and Build turns that into an
  // offset. The seconds 2376/100 give 23.76.
  const TTiffBuilder b(true);
  const std::string gps = b.Build({{{b.Pointer(0x8825, 1)}},
                                   {{b.Ascii(0x0001, "N"), b.Rational(0x0002, {{48, 1}, {51, 1}, {2376, 100}}),
                                     b.Ascii(0x0003, "E"), b.Rational(0x0004, {{2, 1}, {21, 1}, {0, 1}})}}});
  const auto jpeg = Load(kSoi + ExifApp(0xE1, gps) + ExifApp(0xE1, gps) + Sof(0xC0, 8, 8) + kSos);
  EXPECT_EQ(jpeg->GetValue("GPSLatitude"), "48 deg 51' 23.76\" N");
  EXPECT_EQ(jpeg->GetValue("GPSLongitude"), "2 deg 21' 0\" E");
}

TEST(JpegMeta, TrailerIptcOnlyWithoutBlocks) {
  const auto trailer = Load(AxsTrailer(kSoi + Sof(0xC0, 2, 2) + kSos));
  EXPECT_EQ(trailer->GetValue("Keywords"), "trailer");
  // The JFIF segment alone is enough of a block to keep the trailer from being used.
  EXPECT_EQ(Load(AxsTrailer(kSoi + Jfif(1, 72) + kSos))->GetValue("Keywords"), "");
}

// The 4 before the descriptor is its length in bytes; the comment follows with a length of its
// own.
std::string JpsApp(std::uint8_t separation, std::uint8_t flags, std::uint8_t layout, std::uint8_t type,
                   const std::string& comment) {
  return JpegSegment(0xE3, "_JPSJPS_" + U16(4, true) +
                               std::string{static_cast<char>(separation), static_cast<char>(flags),
                                           static_cast<char>(layout), static_cast<char>(type)} +
                               U16(static_cast<std::uint32_t>(comment.size()), true) + comment);
}

TEST(JpegMeta, StereoDescriptor) {
  const auto jps = Load(kSoi + JpsApp(10, 1, 2, 1, "left first") + Sof(0xC0, 4, 2) + kSos);
  EXPECT_EQ(jps->GetValue("JPSType"), "Stereo");
  EXPECT_EQ(jps->GetValue("JPSLayout"), "Side By Side");
  EXPECT_EQ(jps->GetValue("JPSHeightFlag"), "Half height");
  EXPECT_EQ(jps->GetValue("JPSWidthFlag"), "Full width");
  EXPECT_EQ(jps->GetValue("JPSComment"), "left first");
  EXPECT_EQ(jps->GetValue("ImageWidth"), "4");
  // The layout number is read according to the type: 1 names an eye in a mono picture, while 2
  // above named an arrangement of a stereo pair.
  const auto mono = Load(kSoi + JpsApp(0, 2, 1, 0, "") + kSos);
  EXPECT_EQ(mono->GetValue("JPSType"), "Mono");
  EXPECT_EQ(mono->GetValue("JPSLayout"), "Left Eye");
  EXPECT_EQ(mono->GetValue("JPSWidthFlag"), "Half width");
  // A cut descriptor never ends the walk.
  const auto cut = Load(kSoi + JpegSegment(0xE3, std::string("_JPSJPS_\0\x04\x00", 11)) + Sof(0xC0, 3, 3) + kSos);
  // The descriptor announces four bytes and the segment holds one, so no type is stored, but the
  // frame header behind it is still read.
  EXPECT_EQ(cut->GetValue("ImageWidth"), "3");
  EXPECT_EQ(cut->GetValue("JPSType"), "");
}

}  // namespace
}  // namespace qorv
