/*
 * Builds XCF files byte by byte and checks what the reader takes from the header and from the
 * property list behind it. A file is a header, then properties that each carry a type and a size,
 * then an empty property of type 0 as the end mark. Parasites are named data blocks packed inside
 * a property of type 21, and they can hold Exif, XMP or GIMP's own XML document. The builders nest
 * in the same way, and each size field is computed from the data it precedes.
 */
#include "metadata/XcfMeta.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "metadata/MetaBytes.h"
#include "metadata/Exif.h"
#include "metadata/Iptc.h"
#include "metadata/MetaStream.h"
#include "metadata/XmlUtil.h"
#include "metadata/Xmp.h"

namespace qorv {
namespace {

using test::LoadBlock;
using test::U32;

// Tags compare as text, which works because the version digits are padded to three: v003 ends
// after the base type, while v011 gets four more bytes.
std::string Header(const std::string& tag, std::uint32_t width, std::uint32_t height, std::uint32_t baseType) {
  std::string s = "gimp xcf " + tag + std::string(1, '\0') + U32(width, true) + U32(height, true) + U32(baseType, true);
  return tag == "file" || tag < "v004" ? s : s + U32(150, true);  // the precision field of version 4 on
}

std::string Property(std::uint32_t type, const std::string& payload) {
  return U32(type, true) + U32(static_cast<std::uint32_t>(payload.size()), true) + payload;
}

// The length counts the terminating zero, so abc is written with length 4 and an empty name with
// length 1.
std::string XcfString(const std::string& text) {
  return U32(static_cast<std::uint32_t>(text.size() + 1), true) + text + std::string(1, '\0');
}

std::string Parasite(const std::string& name, const std::string& data) {
  return XcfString(name) + U32(1, true) + U32(static_cast<std::uint32_t>(data.size()), true) + data;
}

// The reader stops at this property. A file built without it makes the reader run out of data.
const std::string kEnd = Property(0, "");

TEST(XcfMeta, Header) {
  const struct {
    std::string tag;
    const char* version;
  } cases[] = {{"file", "0"}, {"v003", "3"}, {"v011", "11"}};
  // The same picture is read under each version tag. The tag file stands for version 0, and
  // leading zeros are dropped from the others.
  for (const auto& c : cases) {
    const auto xcf = LoadBlock<TXcfMeta>(Header(c.tag, 1024, 768, 0) + Property(17, "\x01") + kEnd);
    EXPECT_EQ(xcf->GetValue("XCFVersion"), c.version);
    EXPECT_EQ(xcf->GetValue("ImageWidth"), "1024");
    EXPECT_EQ(xcf->GetValue("ImageHeight"), "768");
    EXPECT_EQ(xcf->GetValue("ColorMode"), "RGB");
    // From version 4 the precision field comes before the properties: they are found all the same.
    EXPECT_EQ(xcf->GetValue("Compression"), "RLE") << c.tag;
  }
  EXPECT_EQ(LoadBlock<TXcfMeta>(Header("file", 1, 1, 2) + Property(17, "\x02") + kEnd)->GetValue("Compression"),
            "Zlib");
  // An unknown base type is no error, it just leaves the colour mode unset.
  EXPECT_EQ(LoadBlock<TXcfMeta>(Header("file", 1, 1, 3) + kEnd)->GetValue("ColorMode"), "");
  // A tag that does not begin with v stores nothing at all, whereas one that does but has no
  // number behind it raises a conversion error.
  EXPECT_EQ(LoadBlock<TXcfMeta>(Header("x011", 1, 1, 0) + kEnd)->Values.Count(), 0u);
  EXPECT_THROW(LoadBlock<TXcfMeta>(Header("v0ab", 1, 1, 0) + kEnd), EConvertError);
  // Without the terminating property the list runs into the end of the file.
  EXPECT_THROW(LoadBlock<TXcfMeta>(Header("file", 1, 1, 0) + Property(17, "\x01")), EReadError);
}

TEST(XcfMeta, Parasites) {
  const test::TTiffBuilder tiff(false);
  // The explicit length 6 keeps both zeros, which a plain literal would lose at the first one.
  const std::string exif = std::string("Exif\0\0", 6) + tiff.Build({{{tiff.Ascii(0x010F, "XCF make")}}});
  const std::string xmp = test::XmpPacket("e:Title=\"XCF title\"");
  // The GIMP_XMP_1 prefix is optional before a packet. Parasites with other names, even an empty
  // one, are stepped over to reach the next. Exif data is ignored when the byte after its Exif
  // mark is not zero.
  const struct {
    std::string parasites;
    const char *key, *value;
  } cases[] = {
      {Parasite("exif-data", exif), "Make", "XCF make"},
      {Parasite("gimp-metadata", "GIMP_XMP_1" + xmp), "Title", "XCF title"},
      {Parasite("gimp-metadata", xmp), "Title", "XCF title"},
      {Parasite("gimp-comment", "skipped") + Parasite("", "") + Parasite("exif-data", exif), "Make", "XCF make"},
      {Parasite("exif-data", "Exif\1\0" + exif.substr(6)), "Make", ""},
  };
  for (const auto& c : cases) {
    // A property of another type before, with a size larger than its fields, is skipped by its size.
    const auto xcf = LoadBlock<TXcfMeta>(Header("v011", 8, 8, 1) + Property(19, std::string(13, '\7')) +
                                         Property(21, c.parasites) + Property(17, "\x00") + kEnd);
    // Skips the four length bytes, so that a failure message starts with the parasite's name.
    EXPECT_EQ(xcf->GetValue(c.key), c.value) << c.parasites.substr(4, 12);
    EXPECT_EQ(xcf->GetValue("Compression"), "None");
  }
  // GIMP's metadata document distributes its entries over the blocks by their group.
  const std::string document =
      "<?xml version='1.0' encoding='UTF-8'?>\n<metadata>\n"
      "  <tag name=\"Exif.Image.Make\">Doc make</tag>\n  <tag name=\"Xmp.dc.title\">Doc title</tag>\n"
      "  <tag name=\"Iptc.Application2.Keywords\">Doc keyword</tag>\n  <tag name=\"GPSAltitude\">12</tag>\n"
      "  <tag name=\"Other.rating\">3</tag>\n  <tag name=\"Xmp.xmpMM.History[1]/stEvt:action\">saved</tag>\n"
      "  <tag name=\"Xmp.dc.empty\"></tag>\n  <item name=\"Xmp.dc.creator\">not a tag</item>\n</metadata>\n";
  const auto doc = LoadBlock<TXcfMeta>(Header("v011", 8, 8, 0) +
                                       Property(21, Parasite("gimp-image-metadata", document + '\0')) + kEnd);
  // Exif, Xmp and Iptc entries create one block each. The part after the last dot becomes the
  // name, so Exif.Image.Make is found as Make.
  ASSERT_EQ(doc->Children.Count(), 3u);
  EXPECT_EQ(doc->Children.FindByClass(MetaClass<TExif>())->Values.Count(), 1u);
  EXPECT_EQ(doc->GetValue("Make"), "Doc make");
  EXPECT_EQ(doc->Children.FindByClass(MetaClass<TXmp>())->GetValue("Title"), "Doc title");
  EXPECT_EQ(doc->Children.FindByClass(MetaClass<TIptc>())->GetValue("Keywords"), "Doc keyword");
  // Entries of no block's group stay with the file.
  EXPECT_EQ(doc->Values.ToNameValueList(),
            (std::vector<std::string>{"ColorMode=RGB", "GPSAltitude=12", "ImageHeight=8", "ImageWidth=8", "Rating=3",
                                      "XCFVersion=11"}));
  // A name that is a path into a structure is dropped whole: it is stored neither under its last
  // part nor under the full path. Elements other than tag are passed over as well.
  EXPECT_EQ(doc->GetValue("Action"), "");
  EXPECT_EQ(doc->GetValue("History[1]/stEvt:action"), "");
  EXPECT_EQ(doc->GetValue("Creator"), "");
  // Anything but a single "metadata" element at the top is not read; malformed XML ends the load.
  const std::string otherRoot = std::string("<meta><tag name=\"Make\">x</tag></meta>") + '\0';
  const auto other =
      LoadBlock<TXcfMeta>(Header("file", 8, 8, 0) + Property(21, Parasite("gimp-image-metadata", otherRoot)) + kEnd);
  EXPECT_EQ(other->GetValue("Make"), "");
  // Ten characters and the terminating zero make 11 bytes.
  const std::string unclosed("<metadata>\0", 11);
  EXPECT_THROW(
      LoadBlock<TXcfMeta>(Header("file", 8, 8, 0) + Property(21, Parasite("gimp-image-metadata", unclosed)) + kEnd),
      EXmlError);

  // A parasite name longer than its property ends the parasites, not the properties.
  const auto bad = LoadBlock<TXcfMeta>(Header("file", 8, 8, 0) + Property(21, U32(1000, true) + "abc") +
                                       Property(17, "\x01") + kEnd);
  // The property holds only 7 bytes although the name claims 1000. Reading goes on at the end
  // given by the property's size, so the compression behind it is still found.
  EXPECT_EQ(bad->GetValue("Compression"), "RLE");
}

}  // namespace
}  // namespace qorv
