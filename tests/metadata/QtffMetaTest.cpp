/*
 * Assembles QuickTime, MP4 and HEIF files from nested boxes and checks the values the reader takes
 * from them. Small builders each return one complete box as a string, so nesting calls gives
 * nested boxes with matching sizes, and LoadBlock parses the finished bytes. The tests cover movie
 * and track headers, user data, item lists, key tables, location strings, and Exif and XMP held as
 * HEIF items or atoms. Others feed in damaged sizes and deep nesting, where the reader is expected
 * to keep what it can still reach and not to throw.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MetaBytes.h"
#include "metadata/Exif.h"
#include "metadata/QtffMeta.h"
#include "metadata/Xmp.h"

namespace qorv {
namespace {

using test::Box;
using test::LoadBlock;
using test::U16;
using test::U32;
using test::U64;

// An atom type of the byte 0xA9 ("©") and three letters.
std::string Signed(const char* letters) { return "\xA9" + std::string(letters); }

// The brand is written twice, as major brand and as the one compatible brand, around a minor
// version of 0. It must be four characters long, padded with spaces if need be.
std::string Ftyp(const std::string& brand) { return Box("ftyp", brand + U32(0, true) + brand); }

std::string MovieHeader(std::uint32_t timeScale, std::uint32_t duration, std::uint32_t created = 0) {
  // Version 0 layout with 32-bit fields: version and flags, creation time, modification time, time
  // scale, duration. The modification time stays 0, which is why ModifyTime is expected to be
  // empty.
  return Box("mvhd", U32(0, true) + U32(created, true) + U32(0, true) + U32(timeScale, true) + U32(duration, true) +
                         std::string(80, '\0'));
}

// A version 0 track header of this frame size.
std::string Track(std::uint16_t width, std::uint16_t height) {
  // Width and height are 16.16 fixed-point numbers, so each is written as its whole part followed
  // by a zero fraction.
  return Box("trak",
             Box("tkhd", std::string(76, '\0') + U16(width, true) + U16(0, true) + U16(height, true) + U16(0, true)));
}

// A QuickTime user-data text atom with its first entry.
std::string TextAtom(const std::string& type, const std::string& text, std::uint16_t language = 0x55C4) {
  // The length counts the text alone, not the four bytes of length and language before it. The
  // language also selects the text encoding, as the user-data test shows with 0x55C4 and 0.
  return Box(type, U16(static_cast<std::uint32_t>(text.size()), true) + U16(language, true) + text);
}

// In these tests indicator 1 goes with text and 0 with binary numbers. A nonzero locale makes the
// reader pass over the value.
std::string DataAtom(std::uint32_t indicator, const std::string& data, std::uint32_t locale = 0) {
  return Box("data", U32(indicator, true) + U32(locale, true) + data);
}

// An ISO meta box: version and flags, then its children.
std::string MetaBox(const std::string& children) { return Box("meta", U32(0, true) + children); }

// Each entry is itself a box whose type is the key's namespace. Items refer to the entries by
// position, counted from 1, so the order of names matters.
std::string KeysBox(const std::vector<std::string>& names) {
  std::string entries;
  for (const auto& name : names) entries += Box("mdta", name);
  return Box("keys", U32(0, true) + U32(static_cast<std::uint32_t>(names.size()), true) + entries);
}

TEST(QtffMeta, AudioFileWithUserDataAndItemList) {
  // The track item holds the 16-bit numbers 0, 3, 12, 0, giving "3 of 12". The disk item ends
  // after 0, 1, so only the number is stored.
  const std::string items = Box(Signed("nam"), DataAtom(1, " Ilst title ")) +
                            Box("trkn", DataAtom(0, U16(0, true) + U16(3, true) + U16(12, true) + U16(0, true))) +
                            Box("disk", DataAtom(0, U16(0, true) + U16(1, true))) +
                            Box(Signed("alb"), DataAtom(1, "Album", 5)) + Box(Signed("day"), DataAtom(1, "2006")) +
                            Box("----", DataAtom(1, "dropped"));
  const std::string file =
      Ftyp("M4A ") +
      Box("moov", MovieHeader(600, 3000) +
                      Box("udta", TextAtom(Signed("nam"), "Udta title") + TextAtom(Signed("ART"), "Artist") +
                                      MetaBox(Box("hdlr", std::string(24, '\0')) + Box("ilst", items))));
  const auto meta = LoadBlock<TQtffMeta>(file);
  // The trailing space that pads the brand "M4A " to four characters is removed.
  EXPECT_EQ(meta->GetValue("HeaderFileType"), "M4A");
  EXPECT_EQ(meta->GetValue("Duration"), "5");
  EXPECT_EQ(meta->GetValue("Title"), "Udta title");  // the first one read
  EXPECT_EQ(meta->GetValue("Artist"), "Artist");
  EXPECT_EQ(meta->GetValue("Track"), "3 of 12");
  EXPECT_EQ(meta->GetValue("Disk"), "1");  // no room for a total
  EXPECT_EQ(meta->GetValue("Album"), "");  // a locale other than the default
  EXPECT_EQ(meta->GetValue("Date"), "2006");
  // File type, duration, title, artist, track, disk and date make seven; neither the album in
  // another locale nor the "----" item adds a value.
  EXPECT_EQ(meta->Values.Count(), 7u);
}

TEST(QtffMeta, MovieHeader) {
  struct TCase {
    const char* name;
    std::string box;
    const char* duration;
    const char* created;
  };
  // Duration is units divided by time scale: 1500 / 600 = 2.5 becomes 2, and a scale of 0 stores
  // no duration. The version 1 case needs all 64 bits, since 2^32 / 1000 = 4294967.296 gives
  // 4294967; a reader keeping the low 32 bits would see 0.
  const TCase cases[] = {
      {"600 units a second", MovieHeader(600, 3000), "5", ""},
      {"a half rounds to even", MovieHeader(600, 1500), "2", ""},
      {"no time scale", MovieHeader(0, 3000), "", ""},
      {"seconds since 1904", MovieHeader(1, 1, 3'206'304'000u), "1", "2005-08-08 00:00:00"},
      {"version 1: 64-bit times and duration",
       Box("mvhd", U32(0x01000000, true) + U64(3'206'304'000u, true) + U64(0, true) + U32(1000, true) +
                       U64(0x1'0000'0000ull, true) + std::string(80, '\0')),
       "4294967", "2005-08-08 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto meta = LoadBlock<TQtffMeta>(Box("moov", c.box));
    EXPECT_EQ(meta->GetValue("Duration"), c.duration);
    EXPECT_EQ(meta->GetValue("CreationTime"), c.created);
    EXPECT_EQ(meta->GetValue("ModifyTime"), "");
  }
}

TEST(QtffMeta, UserDataAtomsEndAtTheirSizeAndTheTerminator) {
  // A second text entry in the first atom, then a 32-bit zero that ends the user data, then a track after it.
  const std::string udta =
      Box("udta",
          Box(Signed("nam"), U16(5, true) + U16(0x55C4, true) + "First" + U16(6, true) + U16(0x55C4, true) + "Second") +
              TextAtom(Signed("cmt"), "\xC3\xA5", 0x55C4) + TextAtom(Signed("ART"), "\x8C", 0) + U32(0, true));
  const auto meta = LoadBlock<TQtffMeta>(Box("moov", udta + Track(640, 480)));
  // The atom's size covers both entries, yet only the first becomes the title, and the atoms after
  // it are still found.
  EXPECT_EQ(meta->GetValue("Title"), "First");
  EXPECT_EQ(meta->GetValue("Comment"), "\xC3\xA5");  // UTF-8 under an ISO 639 language code
  EXPECT_EQ(meta->GetValue("Artist"), "\xC3\xA5");   // Mac Roman under a Macintosh one
  // The zero terminator ends the user data only; the movie box goes on to its track.
  EXPECT_EQ(meta->GetValue("ImageWidth"), "640");
}

TEST(QtffMeta, LargestFrameWins) {
  // The small frame comes first and the empty one lands on either side of the large one, so
  // neither taking the first track nor taking the last would pass both rounds.
  for (const bool videoFirst : {true, false}) {
    const std::string tracks = videoFirst ? Track(1920, 1080) + Track(0, 0) : Track(0, 0) + Track(1920, 1080);
    const auto meta = LoadBlock<TQtffMeta>(Box("moov", Track(320, 240) + tracks));
    EXPECT_EQ(meta->GetValue("ImageWidth"), "1920");
    EXPECT_EQ(meta->GetValue("ImageHeight"), "1080");
  }
}

TEST(QtffMeta, Iso6709) {
  struct TCase {
    const char* text;
    const char* latitude;
    const char* longitude;
    const char* altitude;
  };
  // The count of digits before the decimal point tells the form: two for latitude degrees, four
  // with minutes, six with seconds, and one more each for longitude. For 40.7579, 0.7579 * 60 =
  // 45.474 minutes and 0.474 * 60 = 28.44 seconds; "4045.474" reaches the same result from
  // minutes. Altitude drops the plus sign and leading zeros but keeps its decimals.
  const TCase cases[] = {
      {"+40.7579-073.9855/", "40 deg 45' 28.44\" N", "73 deg 59' 7.80\" W", ""},
      {"+35.6895+139.6917+040.000/", "35 deg 41' 22.20\" N", "139 deg 41' 30.12\" E", "40.000"},
      {"-4045.474+07359.130-0012/", "40 deg 45' 28.44\" S", "73 deg 59' 7.80\" E", "-12"},
      {"+404528.44-0735907.80/", "40 deg 45' 28.44\" N", "73 deg 59' 7.80\" W", ""},
      {"40.7579,-73.9855", "", "", ""},
      {"+40.7.5-073/", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TQtffMeta meta;
    // Adding the value is enough to trigger the split into GPS keys. The raw string is not kept
    // under its own key, even when it cannot be parsed.
    meta.AddValue("LocationISO6709", c.text);
    EXPECT_EQ(meta.GetValue("GPSLatitude"), c.latitude);
    EXPECT_EQ(meta.GetValue("GPSLongitude"), c.longitude);
    EXPECT_EQ(meta.GetValue("GPSAltitude"), c.altitude);
    EXPECT_EQ(meta.GetValue("LocationISO6709"), "");
  }
}

TEST(QtffMeta, MetadataKeysNameTheItems) {
  // An item's type here is a big-endian key number, not four letters. The explicit length of 4
  // keeps the leading zero bytes.
  const std::string index2 = std::string("\0\0\0\x02", 4), index3 = std::string("\0\0\0\x03", 4);
  const std::string file =
      Box("moov", Box("meta", Box("hdlr", std::string(24, '\0')) +
                                  KeysBox({"com.apple.quicktime.make", "com.apple.quicktime.location.ISO6709"}) +
                                  Box("ilst", Box(index2, DataAtom(1, "+35.6895+139.6917+040.000/")) +
                                                  Box(std::string("\0\0\0\x01", 4), DataAtom(1, "Apple")) +
                                                  Box(index3, DataAtom(1, "out of range")))));
  const auto meta = LoadBlock<TQtffMeta>(file);
  EXPECT_EQ(meta->GetValue("Make"), "Apple");
  EXPECT_EQ(meta->GetValue("GPSLatitude"), "35 deg 41' 22.20\" N");
  // Make plus the latitude, longitude and altitude split from the location make four. Item 3 has
  // no key, as the table holds two, and is dropped.
  EXPECT_EQ(meta->Values.Count(), 4u);
}

std::string Infe(int version, std::uint32_t id, const std::string& type, const std::string& name,
                 const std::string& contentType = "") {
  // The version sits in the top byte of the first field and sets the width of the item ID: 16 bits
  // for version 2, 32 bits for version 3. The zero after the ID is the protection index.
  std::string body = U32(static_cast<std::uint32_t>(version) << 24, true) +
                     (version == 2 ? U16(id, true) : U32(id, true)) + U16(0, true) + type + name + '\0';
  // Only mime items carry a content type; the second zero byte is an empty content encoding.
  if (type == "mime") body += contentType + '\0' + '\0';
  return Box("infe", body);
}

// Where one item's bytes lie. With construction method 0 the offsets count from the start of the
// file; extents are joined in order to form the item.
struct TItemAt {
  std::uint32_t id;
  std::uint16_t constructionMethod;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> extents;  // offset, length
};

// A version 1 location box with 4-byte offsets and lengths and no base offset.
std::string Iloc(const std::vector<TItemAt>& items) {
  // 0x4400 holds four size nibbles: 4-byte offsets, 4-byte lengths, no base offset and no extent
  // index. The extents written below must match it.
  std::string body = U32(0x01000000, true) + U16(0x4400, true) + U16(static_cast<std::uint32_t>(items.size()), true);
  for (const auto& item : items) {
    body += U16(item.id, true) + U16(item.constructionMethod, true) + U16(0, true) +
            U16(static_cast<std::uint32_t>(item.extents.size()), true);
    for (const auto& [offset, length] : item.extents) body += U32(offset, true) + U32(length, true);
  }
  return Box("iloc", body);
}

std::string Ispe(std::uint32_t width, std::uint32_t height) {
  return Box("ispe", U32(0, true) + U32(width, true) + U32(height, true));
}

// A HEIC whose item data follows the meta box: each item's bytes at the offset the builder gives it.
std::string Heic(const std::string& infos, const std::function<std::string(std::uint32_t)>& locations,
                 const std::string& data) {
  const auto build = [&](std::uint32_t dataAt) {
    return Ftyp("heic") +
           MetaBox(Box("hdlr", std::string(24, '\0')) + Box("iinf", U32(0, true) + U16(3, true) + infos) +
                   locations(dataAt) + Box("iprp", Box("ipco", Ispe(512, 512) + Ispe(4032, 3024) + Ispe(640, 480))));
  };
  // The offsets depend on the size of the boxes that contain them. Offsets have a fixed width, so
  // a first build with 0 has the final size; adding 8 skips the header of the mdat box.
  const std::uint32_t dataAt = static_cast<std::uint32_t>(build(0).size() + 8);
  return build(dataAt) + Box("mdat", data);
}

TEST(QtffMeta, HeifItems) {
  const std::string tiff = test::TTiffBuilder(true).Build({{{test::TTiffBuilder(true).Ascii(0x010F, "Maker")}}});
  // The leading 6 is the distance from the end of this field to the TIFF header, which skips the
  // "Exif" marker and its two zero bytes.
  const std::string exif = U32(6, true) + std::string("Exif\0\0", 6) + tiff;
  const std::string xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"image/heic\"/></rdf:RDF>"
      "</x:xmpmeta>";
  const auto exifLength = static_cast<std::uint32_t>(exif.size());
  const auto xmpLength = static_cast<std::uint32_t>(xmp.size());

  struct TCase {
    const char* name;
    std::string infos;
    std::function<std::string(std::uint32_t)> locations;
    const char* make;
    const char* format;
  };
  const TCase cases[] = {
      {"unnamed items", Infe(2, 1, "Exif", "") + Infe(2, 2, "mime", "", "application/rdf+xml"),
       [&](std::uint32_t at) {
         return Iloc({{1, 0, {{at, exifLength}}}, {2, 0, {{at + exifLength, xmpLength}}}});
       },
       "Maker", "image/heic"},
      {"named items, version 3", Infe(3, 1, "Exif", "Exif data") + Infe(3, 2, "mime", "XMP", "application/rdf+xml"),
       [&](std::uint32_t at) {
         return Iloc({{1, 0, {{at, exifLength}}}, {2, 0, {{at + exifLength, xmpLength}}}});
       },
       "Maker", "image/heic"},
      {"items in two extents each", Infe(2, 1, "Exif", "") + Infe(2, 2, "mime", "", "application/rdf+xml"),
       [&](std::uint32_t at) {
         // Ten bytes are the 4-byte distance and the 6-byte marker, so the TIFF data starts
         // exactly at the second extent. The XMP is cut inside its first tag and parses only once
         // its extents are joined.
         return Iloc({{1, 0, {{at, 10}, {at + 10, exifLength - 10}}},
                      {2, 0, {{at + exifLength, 7}, {at + exifLength + 7, xmpLength - 7}}}});
       },
       "Maker", "image/heic"},
      {"other content types and construction methods", Infe(2, 1, "Exif", "") + Infe(2, 2, "mime", "", "text/plain"),
       [&](std::uint32_t at) {
         return Iloc({{1, 1, {{at, exifLength}}}, {2, 0, {{at + exifLength, xmpLength}}}});
       },
       "", ""},
      {"extents past the end of the file", Infe(2, 1, "Exif", "") + Infe(2, 2, "mime", "", "application/rdf+xml"),
       [&](std::uint32_t at) {
         // The Exif item lies wholly past the end and yields nothing. The XMP item keeps its
         // complete first extent although the second cannot be read.
         return Iloc({{1, 0, {{at + 100'000, exifLength}}}, {2, 0, {{at + exifLength, xmpLength}, {at + 100'000, 9}}}});
       },
       "", "image/heic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto meta = LoadBlock<TQtffMeta>(Heic(c.infos, c.locations, exif + xmp));
    EXPECT_EQ(meta->GetValue("HeaderFileType"), "heic");
    // The largest of the three ispe sizes wins, and it is neither the first nor the last.
    EXPECT_EQ(meta->GetValue("ImageWidth"), "4032");
    EXPECT_EQ(meta->GetValue("ImageHeight"), "3024");
    EXPECT_EQ(meta->GetValue("Make"), c.make);
    EXPECT_EQ(meta->GetValue("Format"), c.format);
  }
}

TEST(QtffMeta, DamagedSizesEndTheirContainer) {
  struct TCase {
    const char* name;
    std::string file;
    const char* width;
  };
  const std::string zero = U32(0, true);
  // A bad child size ends the box that holds it, while siblings of that box are still read. A size
  // field of 1 announces a 64-bit size that includes the 16 header bytes: 15 is impossible and
  // ends the movie box before its track, whereas 16 is an empty box and the walk continues.
  const TCase cases[] = {
      {"a file that starts with another box", Box("free", "") + Box("moov", Track(640, 480)), ""},
      {"a box of size 0 at the top level runs to the end", Ftyp("isom") + zero + "mdat" + Box("moov", Track(640, 480)),
       "640"},
      {"a child of size 0 in a track", Box("moov", Box("trak", zero + "tkhd") + Track(640, 480)), "640"},
      {"a child of size 0 in an item list",
       Box("moov", Box("udta", MetaBox(Box("ilst", zero + Signed("nam")))) + Track(640, 480)), "640"},
      {"a child of size 0 in item information",
       Ftyp("heic") +
           MetaBox(Box("iinf", U32(0, true) + U16(1, true) + zero + "infe") + Box("iprp", Box("ipco", zero + "ispe"))) +
           Box("moov", Track(640, 480)),
       "640"},
      {"a 64-bit size below 16", Box("moov", U32(1, true) + "trak" + U64(15, true) + Track(640, 480)), ""},
      {"a 64-bit size", Box("moov", U32(1, true) + "free" + U64(16, true) + Track(640, 480)), "640"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto meta = LoadBlock<TQtffMeta>(c.file);
    EXPECT_EQ(meta->GetValue("ImageWidth"), c.width);
  }
}

TEST(QtffMeta, DeepNestingIsCut) {
  std::string boxes = Track(640, 480);
  // Each round wraps the previous result once more. Twenty levels exceed the reader's depth limit,
  // so the track is left out without an error, while ten stay within it.
  for (int i = 0; i < 20; ++i) boxes = Box("moov", boxes);
  EXPECT_EQ(LoadBlock<TQtffMeta>(boxes)->GetValue("ImageWidth"), "");
  boxes = Track(640, 480);
  for (int i = 0; i < 10; ++i) boxes = Box("moov", boxes);
  EXPECT_EQ(LoadBlock<TQtffMeta>(boxes)->GetValue("ImageWidth"), "640");
}

TEST(QtffMeta, XmpAtom) {
  const std::string xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"video/quicktime\"/></rdf:RDF>"
      "</x:xmpmeta>";
  const auto meta = LoadBlock<TQtffMeta>(Box("moov", Box("udta", Box("XMP_", xmp))) + Box("free", ""));
  EXPECT_EQ(meta->GetValue("Format"), "video/quicktime");
}

}  // namespace
}  // namespace qorv
