/*
 * Encodes Matroska and WebM element trees as bytes, loads them into TMatroskaMeta and checks the
 * names, units and texts of the stored values. Container elements are entered and their leaves are
 * stored under readable keys, up to the first cluster. Elements are also accepted without the
 * containers that normally surround them, which keeps the smaller tests short. Unusable integers
 * are passed over, while a float of an unsupported size raises an exception.
 */
#include <gtest/gtest.h>

#include <bit>

#include "MetaBytes.h"
#include "base/Errors.h"
#include "metadata/MatroskaMeta.h"

namespace qorv {
namespace {

using test::Ebml;
using test::LoadBlock;
using test::U32;
using test::U64;

std::string Uint(const std::string& id, std::uint8_t value) {
  return Ebml(id, std::string(1, static_cast<char>(value)));
}
std::string Uint16(const std::string& id, std::uint16_t value) { return Ebml(id, test::U16(value, true)); }
// The bits of the double are written as a big-endian integer, the byte order of EBML floats.
std::string Float8(const std::string& id, double value) {
  return Ebml(id, U64(std::bit_cast<std::uint64_t>(value), true));
}

// The IDs keep their length-marker bits, as they appear in the file. None contains a zero byte, so
// the plain literals keep their full length.
const std::string kEbmlHeader = "\x1A\x45\xDF\xA3", kDocType = "\x42\x82", kSegment = "\x18\x53\x80\x67",
                  kInfo = "\x15\x49\xA9\x66", kTracks = "\x16\x54\xAE\x6B", kTrackEntry = "\xAE", kTrackType = "\x83",
                  kVideo = "\xE0", kPixelWidth = "\xB0", kPixelHeight = "\xBA", kTags = "\x12\x54\xC3\x67",
                  kTag = "\x73\x73", kSimpleTag = "\x67\xC8", kTagName = "\x45\xA3", kTagString = "\x44\x87",
                  kCluster = "\x1F\x43\xB6\x75", kDuration = "\x44\x89", kScale = "\x2A\xD7\xB1", kTitle = "\x7B\xA9";
const std::string kDateUTC = "\x44\x61";

// The language element between name and text must not disturb the pairing of the two.
std::string SimpleTag(const std::string& name, const std::string& value) {
  return Ebml(kSimpleTag, Ebml(kTagName, name) + Ebml("\x44\x7A", "eng") + Ebml(kTagString, value));
}

TEST(MatroskaMeta, WebmHead) {
  const std::string file =
      Ebml(kEbmlHeader, Ebml(kDocType, "webm")) +
      Ebml(kSegment,
           Ebml(kInfo, Float8(kDuration, 5000.0) + Ebml(kDateUTC, U64(0, true)) + Ebml(kTitle, "Info title")) +
               Ebml(kTracks, Ebml(kTrackEntry, Uint(kTrackType, 1) + Ebml(kVideo, Uint16(kPixelWidth, 1920) +
                                                                                      Uint16(kPixelHeight, 1080))) +
                                 Ebml(kTrackEntry, Uint(kTrackType, 2))) +
               Ebml(kTags, Ebml(kTag, SimpleTag("TITLE", "Tag title") + SimpleTag("DATE_RELEASED", "2020"))) +
               Ebml(kCluster, std::string(8, '\0')) +
               Ebml(kTags, Ebml(kTag, SimpleTag("ARTIST", "after the cluster"))));
  const auto meta = LoadBlock<TMatroskaMeta>(file);
  EXPECT_EQ(meta->GetValue("DocType"), "webm");
  // 5000 units at the default scale of one million nanoseconds are 5 seconds.
  EXPECT_EQ(meta->GetValue("Duration"), "5");
  // Matroska dates count nanoseconds from the start of 2001, so 0 is a valid date and not a
  // missing one.
  EXPECT_EQ(meta->GetValue("DateUTC"), "2001-01-01 00:00:00");
  // The title tag comes later in the file and does not replace the title from the info element.
  EXPECT_EQ(meta->GetValue("Title"), "Info title");
  // The second track, of type 2, does not change the type taken from the first.
  EXPECT_EQ(meta->GetValue("TrackType"), "Video");
  EXPECT_EQ(meta->GetValue("ImageWidth"), "1920");
  EXPECT_EQ(meta->GetValue("ImageHeight"), "1080");
  EXPECT_EQ(meta->GetValue("Date_released"), "2020");
  // This tag stands behind the cluster, where reading has already stopped.
  EXPECT_EQ(meta->GetValue("Artist"), "");
}

TEST(MatroskaMeta, Duration) {
  struct TCase {
    const char* name;
    std::string info;
    const char* duration;
  };
  // Duration times scale gives nanoseconds: 50,000 times 100,000 is 5 seconds. The 4-byte case
  // amounts to 2.5 seconds and comes out as 2. An empty float stores no duration at all.
  const TCase cases[] = {
      {"the default scale", Float8(kDuration, 5000.0), "5"},
      {"scale 100 000", Ebml(kScale, U32(100'000, true)) + Float8(kDuration, 50'000.0), "5"},
      {"4-byte float", Ebml(kDuration, U32(std::bit_cast<std::uint32_t>(2500.0f), true)), "2"},
      {"0-byte float", Ebml(kDuration, ""), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadBlock<TMatroskaMeta>(Ebml(kInfo, c.info))->GetValue("Duration"), c.duration);
  }
  // Two bytes are neither an empty, a 4-byte nor an 8-byte float, and the message must name the
  // size.
  try {
    LoadBlock<TMatroskaMeta>(Ebml(kInfo, Ebml(kDuration, std::string("\x40\x00", 2))));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid ElementSize: 2");
  }
}

TEST(MatroskaMeta, DamagedElements) {
  // An integer of more than 8 bytes is passed over; a number whose first byte is 0 ends the walk.
  const std::string file = Ebml(kDocType, "mkv") + Ebml(kPixelWidth, std::string(9, '\x01')) +
                           Uint16(kPixelHeight, 576) + std::string(1, '\0') + Ebml(kTitle, "after");
  TMatroskaMeta meta;
  // The segment is a second check that nothing is read after the zero byte: neither title may
  // appear.
  TMetaStream stream = TMetaStream::FromBytes(file + Ebml(kSegment, Ebml(kInfo, Ebml(kTitle, "never"))));
  EXPECT_NO_THROW(meta.LoadFromStream(stream));
  EXPECT_EQ(meta.GetValue("DocType"), "mkv");
  EXPECT_EQ(meta.GetValue("ImageWidth"), "");
  EXPECT_EQ(meta.GetValue("ImageHeight"), "576");
  EXPECT_EQ(meta.GetValue("Title"), "");
}

}  // namespace
}  // namespace qorv
