/*
 * Builds small ASF files in memory and checks the values that TAsfMeta reads from them. The
 * helpers nest: Utf16 feeds Attribute, attributes and stream data go into objects, and Header
 * wraps the objects and puts a data object behind them. Each test loads the finished bytes through
 * LoadBlock and compares values by name, expecting an empty string where no value is to be found.
 */
#include <gtest/gtest.h>

#include "MetaBytes.h"
#include "base/Stuff_Text.h"
#include "metadata/AsfMeta.h"

namespace qorv {
namespace {

using test::AsfObject;
using test::Guid;
using test::LoadBlock;
using test::U16;
using test::U32;
using test::U64;

constexpr const char* kHeader = "75B22630-668E-11CF-A6D9-00AA0062CE6C";
constexpr const char* kFileProperties = "8CABDCA1-A947-11CF-8EE4-00C00C205365";
constexpr const char* kExtendedContent = "D2D0A440-E307-11D2-97F0-00A0C95EA850";
constexpr const char* kStreamProperties = "B7DC0791-A9B7-11CF-8EE6-00C00C205365";
constexpr const char* kAudio = "F8699E40-5B4D-11CF-A8FD-00805F5C442B";
constexpr const char* kVideo = "BC19EFC0-5B4D-11CF-A8FD-00805F5C442B";

// The object count stays 3 whatever is passed. HeaderObjects passes five objects and expects the
// size from the fourth, so the walk can't stop at this count.
std::string Header(const std::string& objects) {
  return AsfObject(kHeader, U32(3, false) + std::string("\x01\x02", 2) + objects) +
         AsfObject("75B22636-668E-11CF-A6D9-00AA0062CE6C", std::string(26, '\0'));  // the data object
}

// Times are in units of 100 ns, the preroll in milliseconds. One value fills both the play and the
// send duration.
std::string FileProperties(std::uint64_t created, std::uint64_t playDuration, std::uint64_t prerollMs) {
  return AsfObject(kFileProperties, std::string(24, '\0') + U64(created, false) + U64(0, false) +
                                        U64(playDuration, false) + U64(playDuration, false) + U64(prerollMs, false) +
                                        std::string(16, '\0'));
}

// Works for ASCII only. The terminator counts towards the lengths in Attribute, so "Song" takes 10
// bytes.
std::string Utf16(const std::string& ascii) {
  std::string out;
  for (const char c : ascii) out += std::string{c, '\0'};
  return out + std::string(2, '\0');
}

std::string Attribute(const std::string& name, std::uint16_t type, const std::string& value) {
  const std::string nameBytes = Utf16(name);
  return U16(static_cast<std::uint32_t>(nameBytes.size()), false) + nameBytes + U16(type, false) +
         U16(static_cast<std::uint32_t>(value.size()), false) + value;
}

std::string StreamProperties(const char* type, const std::string& typeSpecific) {
  return AsfObject(kStreamProperties, Guid(type) + std::string(24, '\0') +
                                          U32(static_cast<std::uint32_t>(typeSpecific.size()), false) + U32(0, false) +
                                          std::string(6, '\0') + typeSpecific);
}

TEST(AsfMeta, HeaderObjects) {
  // The leading 7 must match the number of attributes. Types 3, 4 and 5 are numbers of 32, 64 and
  // 16 bits, and 1 is raw bytes, which give no value.
  const std::string attributes = U16(7, false) + Attribute("WM/AlbumArtist", 0, Utf16("Band ")) +
                                 Attribute("Title", 0, Utf16("Song")) + Attribute("IsVBR", 2, U32(1, false)) +
                                 Attribute("WM/TrackNumber", 3, U32(7, false)) +
                                 Attribute("Big", 4, U64(5'000'000'000ull, false)) +
                                 Attribute("Small", 5, U16(9, false)) + Attribute("WM/Picture", 1, "\x01\x02");
  const std::string file =
      Header(FileProperties(127'434'578'140'000'000ull, 1'234'500'000, 0) + AsfObject(kExtendedContent, attributes) +
             StreamProperties(kAudio, std::string(18, '\0')) +
             StreamProperties(kVideo, U32(1280, false) + U32(720, false) + std::string(3, '\0')) +
             AsfObject("00000000-0000-0000-0000-000000000000", "skipped"));
  const auto meta = LoadBlock<TAsfMeta>(file);
  EXPECT_EQ(meta->GetValue("Duration"), "123");
  // 127434578140000000 / 10^7 is 12743457814 s since 1601; less 11644473600 s up to 1970 that is
  // 1098984214, this date in UTC.
  EXPECT_EQ(meta->GetValue("CreationDate"), "2004-10-28 17:23:34");
  // The name loses its "WM/" prefix and the value its trailing blank.
  EXPECT_EQ(meta->GetValue("AlbumArtist"), "Band");
  EXPECT_EQ(meta->GetValue("Title"), "Song");
  EXPECT_EQ(meta->GetValue("IsVBR"), "1");
  EXPECT_EQ(meta->GetValue("TrackNumber"), "7");
  EXPECT_EQ(meta->GetValue("Big"), "5000000000");
  EXPECT_EQ(meta->GetValue("Small"), "9");
  EXPECT_EQ(meta->GetValue("Picture"), "");
  EXPECT_EQ(meta->GetValue("HasAudio"), "1");
  EXPECT_EQ(meta->GetValue("HasVideo"), "1");
  EXPECT_EQ(meta->GetValue("ImageWidth"), "1280");
  EXPECT_EQ(meta->GetValue("ImageHeight"), "720");
}

TEST(AsfMeta, DurationLessPrerollAndUnknownDate) {
  struct TCase {
    std::uint64_t playDuration, prerollMs;
    const char* duration;
  };
  // 70000000 is 7 s, less 5 s of preroll gives 2. The last case plays for 2 s, less than its
  // preroll, so nothing is taken off.
  const TCase cases[] = {{70'000'000, 5000, "2"}, {1'234'500'000, 0, "123"}, {20'000'000, 5000, "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playDuration);
    const auto meta = LoadBlock<TAsfMeta>(Header(FileProperties(0, c.playDuration, c.prerollMs)));
    EXPECT_EQ(meta->GetValue("Duration"), c.duration);
    EXPECT_EQ(meta->GetValue("CreationDate"), "");
  }
}

TEST(AsfMeta, DamagedSizesEndTheWalk) {
  const std::string video = StreamProperties(kVideo, U32(1280, false) + U32(720, false));
  // A walk that steps by this size would stay on the same object for ever.
  const std::string sizeZero = Guid(kFileProperties) + U64(0, false);
  const std::string pastTheHeader = Guid(kFileProperties) + U64(1'000'000, false);
  struct TCase {
    const char* name;
    std::string file;
    const char* width;
  };
  // The oversized header ends with the file; its size would wrap round 64 bits if added to a
  // position of 16 or more. Its object count is 0, yet the video is found.
  const TCase cases[] = {
      {"an object of size 0", Header(sizeZero + video), ""},
      {"an object past the header", Header(pastTheHeader + video), ""},
      {"a header larger than the file",
       Guid(kHeader) + U64(0xFFFF'FFFF'FFFF'FFF0ull, false) + std::string(6, '\0') + video, "1280"},
      {"no header", video, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadBlock<TAsfMeta>(c.file)->GetValue("ImageWidth"), c.width);
  }
}

}  // namespace
}  // namespace qorv
