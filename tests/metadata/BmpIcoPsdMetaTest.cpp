/*
 * Builds minimal BMP, ICO and PSD files in memory and checks the values that their readers take
 * from them. Each format has its own builder, whose bytes go through LoadBlock into the reader
 * under test. BMP and ICO numbers are little-endian, PSD numbers big-endian. Files with a wrong
 * signature, type or version are expected to load without values, while a file cut short raises
 * EReadError.
 */
#include <gtest/gtest.h>

#include "metadata/BmpMeta.h"
#include "metadata/IcoMeta.h"
#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"
#include "metadata/PsdMeta.h"

namespace qorv {
namespace {

using test::LoadBlock;
using test::U16;
using test::U32;

// The size fields start at byte 18, after the 14-byte file header and the header size. The zeros
// at the end are longer than the rest of the header, so reading all of it stays inside the file.
std::string Bmp(std::uint32_t headerSize, const std::string& sizes) {
  return "BM" + std::string(12, '\0') + U32(headerSize, false) + sizes + std::string(headerSize, '\0');
}

TEST(BmpMeta, HeaderSizes) {
  const struct {
    std::uint32_t headerSize;
    std::string sizes;
    const char *width, *height;
  } cases[] = {
      {40, U32(800, false) + U32(600, false), "800", "600"},
      {40, U32(800, false) + U32(static_cast<std::uint32_t>(-600), false), "800", "-600"},  // top-down
      {124, U32(0, false) + U32(0, false), "0", "0"},
      {12, U16(300, false) + U16(200, false), "300", "200"},          // OS/2 1.x: 16-bit sizes
      {16, U32(70000, false) + U32(3, false), "70000", "3"},          // OS/2 2.x: 32-bit sizes
      {64, U32(1024, false) + U32(768, false), "1024", "768"},
  };
  // The header size decides the width of the fields: only 12 means 16-bit sizes, and 70000 would
  // not fit into those. The height is signed, so the bits of -600 come back as "-600".
  for (const auto& c : cases) {
    const auto bmp = LoadBlock<TBmpMeta>(Bmp(c.headerSize, c.sizes));
    EXPECT_EQ(bmp->GetValue("ImageWidth"), c.width) << c.headerSize;
    EXPECT_EQ(bmp->GetValue("ImageHeight"), c.height) << c.headerSize;
  }
  EXPECT_EQ(LoadBlock<TBmpMeta>("BA" + std::string(40, '\x01'))->Values.Count(), 0u);
}

// A 6-byte header, then 16 bytes for each image. Width and height have one byte each, so 256 is
// stored as 0.
std::string Ico(std::uint16_t type, const std::vector<std::pair<int, int>>& sizes) {
  std::string s = U16(0, false) + U16(type, false) + U16(static_cast<std::uint32_t>(sizes.size()), false);
  for (const auto& [w, h] : sizes) s += std::string{static_cast<char>(w), static_cast<char>(h)} + std::string(14, '\0');
  return s;
}

TEST(IcoMeta, LargestAndSmallest) {
  const auto icon = LoadBlock<TIcoMeta>(Ico(1, {{32, 32}, {16, 16}, {0, 0}}));
  EXPECT_EQ(icon->GetValue("ImageCount"), "3");
  EXPECT_EQ(icon->GetValue("ImageWidth"), "256");
  EXPECT_EQ(icon->GetValue("ImageHeight"), "256");
  EXPECT_EQ(icon->GetValue("SmallestImageWidth"), "16");
  EXPECT_EQ(icon->GetValue("SmallestImageHeight"), "16");
  // Width and height come from the same image: separate maxima would give 48x48 and separate
  // minima 16x16. The second image is both taller and narrower than the first, so it is the
  // largest and the smallest.
  const auto cursor = LoadBlock<TIcoMeta>(Ico(2, {{48, 16}, {16, 48}}));
  EXPECT_EQ(cursor->GetValue("ImageWidth"), "16");  // taller counts as larger too
  EXPECT_EQ(cursor->GetValue("ImageHeight"), "48");
  EXPECT_EQ(cursor->GetValue("SmallestImageWidth"), "16");
  EXPECT_EQ(cursor->GetValue("SmallestImageHeight"), "48");
  EXPECT_EQ(LoadBlock<TIcoMeta>(Ico(1, {}))->Values.Count(), 0u);
  EXPECT_EQ(LoadBlock<TIcoMeta>(Ico(3, {{16, 16}}))->Values.Count(), 0u);
  // Seven bytes hold the header and only the first byte of the promised entry.
  EXPECT_THROW(LoadBlock<TIcoMeta>(Ico(1, {{16, 16}}).substr(0, 7)), EReadError);
}

// The name with its length byte and the data are each padded to an even length, but the size field
// holds the unpadded length: "odd" is stored as size 3 and takes 4 bytes.
std::string Resource(std::uint16_t id, const std::string& name, const std::string& data) {
  std::string pascal = static_cast<char>(name.size()) + name;
  if (pascal.size() % 2) pascal += '\0';
  std::string s = "8BIM" + U16(id, true) + pascal + U32(static_cast<std::uint32_t>(data.size()), true) + data;
  if (data.size() % 2) s += '\0';
  return s;
}

// The height comes before the width in the file. The three bytes "abc" are colour mode data, which
// the reader must skip by their length to reach the resources.
std::string Psd(std::uint32_t width, std::uint32_t height, std::uint16_t mode, const std::string& resources) {
  return "8BPS" + U16(1, true) + std::string(8, '\0') + U32(height, true) + U32(width, true) + U16(8, true) +
         U16(mode, true) + U32(3, true) + "abc" + U32(static_cast<std::uint32_t>(resources.size()), true) + resources +
         std::string(16, '\0');
}

TEST(PsdMeta, HeaderAndResources) {
  const auto empty = LoadBlock<TPsdMeta>(Psd(4000, 3000, 3, ""));
  EXPECT_EQ(empty->GetValue("ImageWidth"), "4000");
  EXPECT_EQ(empty->GetValue("ImageHeight"), "3000");
  EXPECT_EQ(empty->GetValue("ColorMode"), "RGB");
  EXPECT_EQ(empty->Children.Count(), 0u);
  EXPECT_EQ(LoadBlock<TPsdMeta>(Psd(1, 1, 5, ""))->GetValue("ColorMode"), "");
  EXPECT_EQ(LoadBlock<TPsdMeta>(Psd(1, 1, 9, ""))->GetValue("ColorMode"), "Lab");

  const test::TTiffBuilder tiff(true);
  // Resource 1005 gives no block, so four resources make three children. Its odd data comes first,
  // so a missed pad byte would put the later ones out of step.
  const std::string resources = Resource(1005, "", "odd") + Resource(1028, "", test::IptcDataSet(2, 25, "kw")) +
                                Resource(1058, "x", tiff.Build({{{tiff.Ascii(0x0110, "Model A")}}})) +
                                Resource(1060, "xmp", test::XmpPacket("e:Title=\"PSD title\""));
  const auto psd = LoadBlock<TPsdMeta>(Psd(2, 2, 4, resources));
  EXPECT_EQ(psd->GetValue("ColorMode"), "CMYK");
  EXPECT_EQ(psd->Children.Count(), 3u);
  // The values of the child blocks are found through the PSD block itself.
  EXPECT_EQ(psd->GetValue("Keywords"), "kw");
  EXPECT_EQ(psd->GetValue("Model"), "Model A");
  // A named resource: the Pascal string "xmp" takes four bytes; the resources after it stay aligned.
  EXPECT_EQ(psd->GetValue("Title"), "PSD title");
  EXPECT_EQ(LoadBlock<TPsdMeta>("8BPS" + U16(2, true) + std::string(30, '\0'))->Values.Count(), 0u);
}

}  // namespace
}  // namespace qorv
