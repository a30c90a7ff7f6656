/*
 * Builds small box streams in memory, loads each into a fresh TJpeg2000Meta and compares the
 * values it stores with those the bytes should give. The signature box comes first in the streams
 * that yield values; the brand, header, movie and XML boxes behind it each feed their own keys.
 * Box nesting and XML nesting have separate depth limits, tested on both sides. Data cut short is
 * read as far as it goes, while malformed XML raises an exception and leaves the earlier values in
 * the block.
 */
#include "metadata/Jpeg2000Meta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"
#include "metadata/XmlUtil.h"

namespace qorv {
namespace {

using test::Box;
using test::LoadBlock;
using test::U32;

const std::string kJp2Signature = Box("jP  ", "\x0D\x0A\x87\x0A");
const std::string kJxlSignature = Box("JXL ", "\x0D\x0A\x87\x0A");

// The box stores the height before the width, the reverse of the parameters. The six zero bytes
// fill the rest of the 14-byte payload.
std::string ImageHeader(std::uint32_t width, std::uint32_t height) {
  return Box("ihdr", U32(height, true) + U32(width, true) + std::string(6, '\0'));
}

TEST(Jpeg2000Meta, Brands) {
  const auto jp2 = LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("ftyp", "jp2 " + U32(0, true) + "jp2 ") +
                                            Box("jp2h", ImageHeader(3000, 2000) + Box("colr", "xxx")) +
                                            Box("jp2c", "codestream"));
  EXPECT_EQ(jp2->GetValue("MajorBrand"), "JPEG 2000 Image");
  EXPECT_EQ(jp2->GetValue("ImageWidth"), "3000");
  EXPECT_EQ(jp2->GetValue("ImageHeight"), "2000");
  // The last case has a brand without a name of its own, which is returned as it stands.
  const struct {
    const char *brand, *name;
  } cases[] = {{"jpm ", "JPEG 2000 Compound Image"}, {"jpx ", "JPEG 2000 with extensions"},
               {"jph ", "High-throughput JPEG 2000"}, {"mjp2", "Motion JPEG 2000"},
               {"jxl ", "JPEG XL Image"},             {"abcd", "abcd"}};
  // All the brands follow the JPEG XL signature here, so the name depends on the brand alone and
  // not on which signature opened the file.
  for (const auto& c : cases)
    EXPECT_EQ(LoadBlock<TJpeg2000Meta>(kJxlSignature + Box("ftyp", c.brand))->GetValue("MajorBrand"), c.name);
  // A bare JPEG XL codestream, and a signature box of the wrong size, yield nothing.
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>("\xFF\x0A" + std::string(20, '\x01'))->Values.Count(), 0u);
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(Box("jP  ", "\x0D\x0A\x87\x0A\0"))->Values.Count(), 0u);
  // A zero width is not stored.
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("jp2h", ImageHeader(0, 5)))->Values.Count(), 1u);
}

TEST(Jpeg2000Meta, BoxWalk) {
  // A box of size 0 (to the end of the file) is walked into: the boxes inside it are read.
  const auto zero = LoadBlock<TJpeg2000Meta>(kJp2Signature + U32(0, true) + "jp2c" + ImageHeader(7, 9));
  EXPECT_EQ(zero->GetValue("ImageWidth"), "7");
  // Header superboxes nest; past 16 levels they are not entered.
  std::string nested = ImageHeader(11, 12);
  // Each pass adds one level, so the image header ends up inside exactly 16 superboxes, the
  // deepest place where it is still read. The extra Box around it below makes 17.
  for (int i = 0; i < 16; ++i) nested = Box("jp2h", nested);
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(kJp2Signature + nested)->GetValue("ImageWidth"), "11");
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("jp2h", nested))->GetValue("ImageWidth"), "");
  // A superbox whose size runs past the end reads what is there.
  const std::string cut = kJp2Signature + U32(1000, true) + "jp2h" + ImageHeader(13, 14);
  // The superbox claims 1000 bytes but only 30 are there: its own 8-byte header and the 22 bytes
  // of the image header box.
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(cut)->GetValue("ImageHeight"), "14");
}

TEST(Jpeg2000Meta, MotionJpeg2000) {
  // The fields are version and flags, creation time, modification time, time scale and duration.
  // 1800 units at 600 per second give the 3 seconds expected below.
  const std::string movie = Box("moov", Box("mvhd", U32(0, true) + U32(0, true) + U32(0, true) + U32(600, true) +
                                                        U32(1800, true) + std::string(80, '\0')));
  const auto mj2 = LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("ftyp", "mjp2") + movie + Box("mdat", "frames"));
  EXPECT_EQ(mj2->GetValue("MajorBrand"), "Motion JPEG 2000");
  ASSERT_EQ(mj2->Children.Count(), 1u);
  EXPECT_EQ(mj2->Children[0].ClassName(), "TQtffMeta");
  EXPECT_EQ(mj2->Children[0].Order, 4);
  EXPECT_EQ(mj2->GetValue("Duration"), "3");
}

TEST(Jpeg2000Meta, XmlBoxes) {
  const std::string xml =
      "<?xml version=\"1.0\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\">"
      "<rdf:Description xmlns:dc=\"d\" dc:format=\"ignored\"><dc:title><rdf:Alt><rdf:li>First</rdf:li>"
      "<rdf:li>Second</rdf:li></rdf:Alt></dc:title><dc:empty/><!-- c --></rdf:Description></rdf:RDF></x:xmpmeta>";
  const auto jp2 = LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("xml ", xml) +
                                            Box("xml ", "<a><exif:Create-Date>2001</exif:Create-Date></a>"));
  // The key is the path of element names below the root, without prefixes, and the repeated li
  // texts are joined under it. The attribute, the empty element and the comment store nothing,
  // which the count of 2 confirms.
  EXPECT_EQ(jp2->GetValue("Rdf Description Title Alt Li"), "First, Second");
  EXPECT_EQ(jp2->GetValue("Createdate"), "2001");
  EXPECT_EQ(jp2->Values.Count(), 2u);

  // Nesting beyond 64 levels is not followed.
  std::string deep = "text";
  // 70 levels lie past the limit and the 60 used below lie within it, so only the second text is
  // stored.
  for (int i = 0; i < 70; ++i) deep = "<e>" + deep + "</e>";
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("xml ", deep))->Values.Count(), 0u);
  std::string shallow = "text";
  for (int i = 0; i < 60; ++i) shallow = "<e>" + shallow + "</e>";
  EXPECT_EQ(LoadBlock<TJpeg2000Meta>(kJp2Signature + Box("xml ", shallow))->Values.Count(), 1u);

  // Malformed XML ends the load; what came before stays.
  TJpeg2000Meta broken;
  // The brand box stands before the bad XML so that there is a value to keep. The block is loaded
  // directly because LoadBlock would destroy it when the exception passes through.
  TMetaStream stream = TMetaStream::FromBytes(kJp2Signature + Box("ftyp", "jp2 ") + Box("xml ", "<a><b></a>"));
  EXPECT_THROW(broken.LoadFromStream(stream), EXmlError);
  EXPECT_EQ(broken.GetValue("MajorBrand"), "JPEG 2000 Image");
}

// The prefix up to the colon goes, dashes and underscores are dropped, and only the first letter
// stays upper case.
TEST(Jpeg2000Meta, NormalizeKey) {
  const TJpeg2000Meta meta;
  EXPECT_EQ(meta.NormalizeKey("exif:CreateDate"), "Createdate");
  EXPECT_EQ(meta.NormalizeKey("dc:title"), "Title");
  EXPECT_EQ(meta.NormalizeKey("date-time_original"), "Datetimeoriginal");
}

}  // namespace
}  // namespace qorv
