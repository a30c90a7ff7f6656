/*
 * Builds GIF files in memory from byte strings and checks the values that TGifMeta takes from
 * them. Screen supplies the header and comes first; the other helpers each return one block to
 * append, and the tests add the 0x3B trailer themselves. Most tests go through Load, but the error
 * test calls LoadFromStream directly so that it can still inspect the object after the exception.
 */
#include "metadata/GifMeta.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "metadata/MetaBytes.h"
#include "metadata/MetaStream.h"

namespace qorv {
namespace {

using test::U16;

std::string Screen(const char* version, std::uint16_t width, std::uint16_t height, std::uint8_t flags) {
  std::string s = std::string("GIF") + version + U16(width, false) + U16(height, false) + static_cast<char>(flags) +
                  std::string(2, '\0');
  // Bit 7 announces a colour table and the low three bits its size: flags 0x81 give 3 * (2 << 1) =
  // 12 bytes.
  if (flags & 0x80) s += std::string(3 * (2 << (flags & 7)), '\x11');
  return s;
}

std::string GraphicControl(std::uint16_t delay) {
  return std::string("\x21\xF9\x04\x00", 4) + U16(delay, false) + std::string(2, '\0');
}

std::string Image(std::uint8_t flags) {
  std::string s = "\x2C" + std::string(8, '\0') + static_cast<char>(flags);
  if (flags & 0x80) s += std::string(3 * (2 << (flags & 7)), '\x22');
  return s + std::string("\x02\x03\x2C\x3B\x21\x00", 6);  // code size; a sub-block whose bytes look like blocks
}

// The packet is stored raw, not in sub-blocks. A reader that takes its bytes for sub-block lengths
// still ends correctly: in the descending run, a byte of value v stands v + 1 bytes before the
// final NUL, so skipping from any of them lands on that terminator.
std::string XmpExtension(const std::string& packet) {
  std::string trailer = "\x01";
  for (int b = 0xFF; b >= 0; --b) trailer += static_cast<char>(b);
  return "\x21\xFF\x0BXMP DataXMP" + packet + trailer + std::string(1, '\0');
}

std::unique_ptr<TGifMeta> Load(const std::string& bytes) { return test::LoadBlock<TGifMeta>(bytes); }

TEST(GifMeta, Versions) {
  const auto gif87 = Load(Screen("87a", 320, 200, 0x81) + Image(0) + "\x3B");
  EXPECT_EQ(gif87->GetValue("GIFVersion"), "87a");
  EXPECT_EQ(gif87->GetValue("ImageWidth"), "320");
  EXPECT_EQ(gif87->GetValue("ImageHeight"), "200");
  EXPECT_EQ(gif87->GetValue("HasColorMap"), "1");
  EXPECT_EQ(gif87->Values.Count(), 4u);
  const auto still = Load(Screen("89a", 8, 8, 0) + Image(0) + "\x3B");
  EXPECT_EQ(still->GetValue("HasColorMap"), "0");
  // An image without a graphic control extension is not counted.
  EXPECT_EQ(still->GetValue("FrameCount"), "0");
  EXPECT_EQ(still->GetValue("Duration"), "0");
  EXPECT_EQ(Load("GIF88a" + std::string(20, '\0'))->Values.Count(), 0u);
}

TEST(GifMeta, Animation) {
  std::string frames;
  // Every other frame has a local colour table; the count follows the graphic control extensions.
  for (int i = 0; i < 12; ++i) frames += GraphicControl(8) + Image(i % 2 == 0 ? 0x82 : 0);
  // A thirteenth image without a graphic control leaves the count at 12; the duration is 12 * 8 =
  // 96 hundredths of a second.
  frames += Image(0);
  const std::string loop = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  const auto gif = Load(Screen("89a", 16, 16, 0x80) + loop + frames + "\x3B");
  EXPECT_EQ(gif->GetValue("FrameCount"), "12");
  EXPECT_EQ(gif->GetValue("Duration"), "0.96");
  // The delay sum is 64-bit: 40 000 frames of 655.35 s pass the 32-bit range.
  std::string longest;
  // The sum is 2 621 400 000 hundredths, above the signed 32-bit maximum of 2 147 483 647.
  for (int i = 0; i < 40'000; ++i) longest += GraphicControl(65535);
  EXPECT_EQ(Load(Screen("89a", 1, 1, 0) + longest + "\x3B")->GetValue("Duration"), "26214000");
  // A file without a trailer ends at its end.
  EXPECT_EQ(Load(Screen("89a", 1, 1, 0) + GraphicControl(150))->GetValue("Duration"), "1.5");
}

TEST(GifMeta, Xmp) {
  const std::string packet = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>" +
                             test::XmpPacket("e:Title=\"GIF title\"") + "<?xpacket end=\"w\"?>";
  const auto gif = Load(Screen("89a", 8, 8, 0) + XmpExtension(packet) + GraphicControl(4) + Image(0) + "\x3B");
  EXPECT_EQ(gif->GetValue("Title"), "GIF title");
  EXPECT_EQ(gif->GetValue("FrameCount"), "1");
}

TEST(GifMeta, Errors) {
  const struct {
    std::string blocks;
    const char* message;
  } cases[] = {
      {"\x2A", "Unknown BlockIdentifier: 0x2A"},
      {std::string("\x21\xF9\x05", 3), "Error reading extension size. Expected 4 but got 5"},
      {std::string("\x21\xFF\x0A", 3), "Error reading extension size. Expected 11 but got 10"},
  };
  for (const auto& c : cases) {
    TGifMeta gif;
    TMetaStream stream = TMetaStream::FromBytes(Screen("89a", 5, 6, 0) + GraphicControl(3) + c.blocks);
    try {
      gif.LoadFromStream(stream);
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(gif.GetValue("ImageHeight"), "6");
    // The graphic control before the bad block was valid, yet no count is stored: the totals
    // appear only when the walk finishes, while the screen size is kept from before it.
    EXPECT_EQ(gif.GetValue("FrameCount"), "");
  }
}

}  // namespace
}  // namespace qorv
