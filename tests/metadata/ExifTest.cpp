#include "metadata/Exif.h"

#include <gtest/gtest.h>

#include "metadata/Iptc.h"
#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"
#include "metadata/Xmp.h"

namespace qorv {
namespace {

using test::TTiffBuilder;
using test::TTiffIfd;

template <class T = TExif>
std::unique_ptr<T> Load(const std::string& bytes) {
  return test::LoadBlock<T>(bytes);
}

// IFD0 with a few camera fields, the Exif IFD, the GPS IFD and IFD1.
std::string Camera(bool big) {
  const TTiffBuilder b(big);
  return b.Build({
      {{b.Ascii(0x010F, "Maker"), b.Ascii(0x0110, "Model X"), b.Short(0x0112, {6}), b.Short(0x0100, {4000}),
        b.Short(0x0102, {8, 8, 8}), b.Rational(0x011A, {{300, 1}}), b.Pointer(0x8769, 1), b.Pointer(0x8825, 2)},
       3},
      {{b.Bytes(0x9003, 2, std::string("2021:07:04 13:05:09\0", 20)), b.Rational(0x829A, {{1, 250}}),
        b.Rational(0x829D, {{28, 10}}), b.Rational(0x9204, {{0xFFFFFFFF, 3}}, 10), b.Rational(0x9206, {{5, 0}}),
        b.Rational(0x9202, {{0, 0}}), b.Bytes(0xA300, 7, "\x03"), b.Short(0x9209, {0x19}),
        b.Bytes(0x9000, 7, "0230"), b.Ascii(0xA434, "Lens \xC3\xA9"), b.Ascii(0xA433, "Lens \xE9")}},
      {{b.Ascii(0x0001, "N"), b.Rational(0x0002, {{48, 1}, {51, 1}, {2999, 100}}), b.Ascii(0x0003, "E"),
        b.Rational(0x0004, {{2, 1}, {21, 1}, {0, 1}}), b.Rational(0x0007, {{13, 1}, {5, 1}, {9, 1}}),
        b.Rational(0x0006, {{355, 10}}), b.Bytes(0x0000, 1, "\x02\x02\x00\x00")}},
      {{b.Short(0x0100, {160}), b.Short(0x0101, {120})}},
  });
}

TEST(Exif, CameraBlockInBothByteOrders) {
  const auto little = Load(Camera(false));
  const auto big = Load(Camera(true));
  EXPECT_EQ(little->Values.ToNameValueList(), big->Values.ToNameValueList());
  const struct {
    const char* key;
    const char* value;
  } expected[] = {
      {"Make", "Maker"},
      {"Model", "Model X"},
      {"Orientation", "Rotate 90 CW"},
      {"ImageWidth", "4000"},           // IFD1's thumbnail width does not replace it
      {"ImageLength", "120"},           // but fills what IFD0 left empty
      {"BitsPerSample", "8"},           // an array read at its offset
      {"XResolution", "300"},
      {"DateTimeOriginal", "2021:07:04 13:05:09"},
      {"ExposureTime", "0.004"},
      {"FNumber", "2.8"},
      {"ExposureBiasValue", "-0.333333333333333"},
      {"SubjectDistance", "INF"},
      {"ApertureValue", "NAN"},
      {"FileSource", "Digital Camera"},
      {"Flash", "Auto, Fired"},
      {"ExifVersion", "0230"},
      {"LensModel", "Lens \xC3\xA9"},   // valid UTF-8 stays
      {"LensMake", "Lens ?"},           // else US-ASCII
      {"GPSLatitude", "48 deg 51' 29.99\" N"},
      {"GPSLatitudeRef", "N"},
      {"GPSLongitude", "2 deg 21' 0\" E"},
      {"GPSTimeStamp", "13:5:9"},
      {"GPSAltitude", "35.5"},
      {"GPSVersionID", "2"},
  };
  for (const auto& e : expected) EXPECT_EQ(little->GetValue(e.key), e.value) << e.key;
  EXPECT_EQ(little->Children.Count(), 0u);
}

TEST(Exif, CodeTextsOnlyForKnownValues) {
  const TTiffBuilder b(false);
  const auto exif = Load(b.Build({{{b.Short(0x0112, {9}), b.Short(0x0128, {2}), b.Short(0xA001, {0xFFFF}),
                                    b.Long(0x0103, 6), b.Rational(0x9207, {{1, 1}})}}}));
  EXPECT_EQ(exif->Values.Find("orientation"), nullptr);
  EXPECT_EQ(exif->GetValue("ResolutionUnit"), "inches");
  EXPECT_EQ(exif->GetValue("ColorSpace"), "Uncalibrated");
  EXPECT_EQ(exif->GetValue("Compression"), "JPEG");
  EXPECT_EQ(exif->Values.Find("meteringmode"), nullptr);  // a rational has no code value
}

TEST(Exif, InvalidHeadersLeaveTheBlockEmpty) {
  const std::string valid = TTiffBuilder(false).Build({{{TTiffBuilder(false).Short(0x0112, {1})}}});
  for (const std::string& bytes : {std::string("XX") + valid.substr(2), valid.substr(0, 2) + "\x2B" + valid.substr(3),
                                   valid.substr(0, 4) + std::string("\x04\0\0\0", 4) + valid.substr(8),
                                   valid.substr(0, 4) + std::string("\xFF\0\0\0", 4) + valid.substr(8),
                                   valid.substr(0, 6)})
    EXPECT_EQ(Load(bytes)->Values.Count(), 0u);
  EXPECT_EQ(Load(valid)->GetValue("Orientation"), "Horizontal (normal)");
}

TEST(Exif, UserCommentDropsItsCharacterSet) {
  for (const bool big : {false, true}) {
    const TTiffBuilder b(big);
    const std::string unicode = big ? std::string("\0H\0i\0!", 6) : std::string("H\0i\0!\0", 6);
    const auto exif = Load(b.Build({{{b.Pointer(0x8769, 1)}},
                                    {{b.Bytes(0x9286, 7, std::string("UNICODE\0", 8) + unicode)}}}));
    EXPECT_EQ(exif->GetValue("UserComment"), "Hi!");
  }
  const TTiffBuilder b(false);
  const auto ascii = Load(b.Build({{{b.Bytes(0x9286, 7, std::string("ASCII\0\0\0", 8) + "Note  ")}}}));
  EXPECT_EQ(ascii->GetValue("UserComment"), "Note");
}

TEST(Exif, DamagedStructuresEnd) {
  const TTiffBuilder b(false);
  // The Exif IFD points back to IFD0, the GPS pointer names IFD0 itself, and IFD1 is IFD0 again.
  const auto loop = Load(b.Build({{{b.Ascii(0x010F, "Make"), b.Pointer(0x8769, 1), b.Pointer(0x8825, 0)}, 0},
                                  {{b.Pointer(0x8769, 0), b.Short(0x0112, {3})}}}));
  EXPECT_EQ(loop->GetValue("Make"), "Make");
  EXPECT_EQ(loop->GetValue("Orientation"), "Rotate 180");
  // A text whose count runs past the end keeps the bytes that are there; a rational outside the data stores
  // nothing and the entries after it are still read.
  std::string bytes = b.Build({{{b.Ascii(0x013B, "Artist name"), {0x829A, 5, 1, "\xF0\xFF\0\0"},
                                 b.Short(0x0112, {8})}}});
  bytes[8 + 2 + 4] = '\xE8';  // the Artist count: 1000
  bytes[8 + 2 + 5] = '\x03';
  const auto capped = Load(bytes);
  EXPECT_EQ(capped->GetValue("Artist"), "Artist name");
  EXPECT_EQ(capped->Values.Find("exposuretime"), nullptr);
  EXPECT_EQ(capped->GetValue("Orientation"), "Rotate 270 CW");
  // IFDs that claim no entries, or 255 and more, are skipped.
  for (const std::uint32_t count : {0u, 255u}) {
    std::string skipped = b.Build({{{b.Short(0x0112, {1})}}});
    skipped[8] = static_cast<char>(count);
    EXPECT_EQ(Load(skipped)->Values.Count(), 0u);
  }
  // An IFD cut short keeps its complete entries.
  const std::string cut = b.Build({{{b.Short(0x0112, {1}), b.Short(0x0128, {2})}}});
  EXPECT_EQ(Load(cut.substr(0, 8 + 2 + 12 + 6))->Values.Count(), 1u);
  // IFD0 points to many Exif IFDs: only the first few dozen are walked, so the last one's field is read only
  // when there are few.
  for (const auto& [empties, read] : {std::pair{10, true}, std::pair{100, false}}) {
    std::vector<TTiffIfd> ifds(1);
    for (int i = 1; i <= empties + 1; ++i) ifds[0].Entries.push_back(b.Pointer(0x8769, i));
    ifds.resize(static_cast<std::size_t>(empties) + 1);
    ifds.push_back({{b.Short(0x0112, {3})}});
    EXPECT_EQ(Load(b.Build(ifds))->GetValue("Orientation") == "Rotate 180", read) << empties;
  }
}

TEST(Exif, EmbeddedXmpAndIptcBlocks) {
  const std::string xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\"><rdf:Description xmlns:d=\"d\" d:Rating=\"4\"/>"
      "</rdf:RDF></x:xmpmeta>";
  const std::string iptc = test::IptcDataSet(2, 25, "kw");
  for (const bool big : {false, true}) {
    const TTiffBuilder b(big);
    // XMP as a BYTE array (one byte per value) followed by more data that must not be copied into it; IPTC as LONGs.
    const auto exif = Load(b.Build({{{b.Bytes(0x02BC, 1, xmp), b.Bytes(0x83BB, 4, iptc + std::string(3, '\0'))}},
                                    {{b.Ascii(0x010F, std::string(40, 'z'))}}}));
    auto* xmpBlock = dynamic_cast<TXmp*>(exif->Children.FindByClass(MetaClass<TXmp>()));
    ASSERT_NE(xmpBlock, nullptr);
    EXPECT_EQ(xmpBlock->Order, 2);
    EXPECT_EQ(exif->GetValue("Rating"), "4");
    EXPECT_EQ(exif->GetValue("Keywords"), "kw");
  }
  // IFD1 names the same IPTC bytes again: its keywords are not appended a second time.
  const TTiffBuilder b(false);
  const auto twice =
      Load(b.Build({{{b.Bytes(0x83BB, 1, iptc + "      ")}, 1}, {{b.Bytes(0x83BB, 1, iptc + "      ")}}}));
  EXPECT_EQ(twice->GetValue("Keywords"), "kw");
}

std::string NikonMakerNote(bool big) {
  const TTiffBuilder note(big);
  return std::string("Nikon\0\x02\x10\0\0", 10) +
         note.Build({{{note.Ascii(0x0004, "FINE"), note.Long(0x00A7, 526), note.Short(0x0112, {6})}}});
}

TEST(Exif, NikonMakerNoteOnlyForNikon) {
  for (const bool big : {false, true}) {
    const TTiffBuilder b(!big);  // the note's byte order is its own
    const auto nikon = Load(b.Build({{{b.Ascii(0x010F, "NIKON CORPORATION"), b.Pointer(0x8769, 1)}},
                                     {{b.Bytes(0x927C, 7, NikonMakerNote(big))}}}));
    ASSERT_EQ(nikon->Children.Count(), 1u);
    EXPECT_EQ(nikon->Children[0].ClassName(), "TMakerNote");
    EXPECT_EQ(nikon->Children[0].Order, 6);
    EXPECT_EQ(nikon->GetValue("Quality"), "FINE");
    EXPECT_EQ(nikon->GetValue("ShutterCount"), "526");
    EXPECT_EQ(nikon->Values.Find("orientation"), nullptr);  // a maker-note tag of the same number is not named
  }
  const TTiffBuilder b(false);
  const auto canon = Load(b.Build(
      {{{b.Ascii(0x010F, "Canon"), b.Pointer(0x8769, 1)}}, {{b.Bytes(0x927C, 7, NikonMakerNote(false))}}}));
  EXPECT_EQ(canon->Children.Count(), 0u);
  EXPECT_EQ(canon->GetValue("Quality"), "");
}

TEST(Exif, TiffFamilyMagics) {
  const std::string orf = TTiffBuilder(false, 0x4F52).Build({{{TTiffBuilder(false).Ascii(0x0110, "E-1")}}});
  EXPECT_EQ(orf.substr(0, 4), "IIRO");
  EXPECT_EQ(Load<TOrfMeta>(orf)->GetValue("Model"), "E-1");
  EXPECT_EQ(Load<TTiffMeta>(orf)->GetValue("Model"), "");
  EXPECT_EQ(Load<TRW2Meta>(orf)->GetValue("Model"), "");
  const std::string rw2 = TTiffBuilder(false, 85).Build({{{TTiffBuilder(false).Ascii(0x0110, "LX3")}}});
  EXPECT_EQ(Load<TRW2Meta>(rw2)->GetValue("Model"), "LX3");
  const auto tiff = Load<TTiffMeta>(TTiffBuilder(true).Build({{{TTiffBuilder(true).Ascii(0x0110, "T")}}}));
  ASSERT_EQ(tiff->Children.Count(), 1u);
  EXPECT_EQ(tiff->Children[0].ClassName(), "TExif");
  EXPECT_EQ(tiff->Children[0].Order, 4);
  EXPECT_EQ(tiff->GetValue("Model"), "T");
}

}  // namespace
}  // namespace qorv
