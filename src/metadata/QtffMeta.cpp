/*
 * Walks nested boxes recursively and turns the known ones into values and child blocks of the
 * reader. LoadFromStream starts a TBoxWalk, whose Run looks at the first box to decide whether to
 * go on; the walk then sends movie headers, tracks, user data and meta boxes to their own methods.
 * A meta box is collected whole before its items are stored, because keys, items and locations
 * refer to each other. Texts pass through the overridden AddValue, which splits positions into
 * separate GPS values. HEIF items are fetched from the whole file, not from the box that describes
 * them.
 */
#include "metadata/QtffMeta.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "metadata/Exif.h"
#include "metadata/MetaContainer.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"
#include "metadata/Xmp.h"

namespace qorv {

namespace {

// The text atoms of user data and item lists, by type. Most types start with the byte 0xA9 ("©" as files store it):
// they are listed by the three letters after it.
using TAtomKeys = std::unordered_map<std::string_view, std::string_view>;

// The sign byte selects the table and is cut off before the lookup, so A9 6E 61 6D is found as
// "nam" and gives "Title", while "aART" is looked up whole. An unlisted type gives an empty view,
// which ReadUserData takes as "not a text atom". The views point at string literals and stay
// valid.
std::string_view AtomKey(std::string_view type) {
  static const TAtomKeys kCopyrightSignKeys{
      {"inf", "Information"},      {"cpy", "Copyright"},          {"ART", "Artist"},
      {"fmt", "Format"},           {"alb", "Album"},              {"gen", "Genre"},
      {"mak", "Make"},             {"mod", "Model"},              {"too", "Encoder"},
      {"nam", "Title"},            {"arg", "Arranger"},           {"ark", "ArrangerKeywords"},
      {"cmt", "Comment"},          {"swk", "SongWriterKeywords"}, {"swr", "SoftwareVersion"},
      {"cok", "ComposerKeywords"}, {"com", "Composer"},           {"wrt", "Composer"},
      {"dir", "Director"},         {"prf", "Performers"},         {"prk", "PerformerKeywords"},
      {"snk", "SubtitleKeywords"}, {"snm", "Subtitle"},           {"src", "SourceCredits"},
      {"swf", "SongWriter"},       {"trk", "Track"},              {"xyz", "GPSCoordinates"},
      {"day", "Date"},
  };
  static const TAtomKeys kPlainKeys{{"aART", "AlbumArtist"}, {"trkn", "Track"}, {"disk", "Disk"}};
  const bool sign = !type.empty() && type[0] == '\xA9';
  const auto& keys = sign ? kCopyrightSignKeys : kPlainKeys;
  const auto it = keys.find(sign ? type.substr(1) : type);
  return it == keys.end() ? std::string_view() : it->second;
}

// com.apple.quicktime.location.ISO6709 gives LocationISO6709.
std::string NormalizeKeyName(std::string_view name) {
  constexpr std::string_view kPrefix = "com.apple.quicktime.";
  // Names without the prefix go through the same conversion: "camera.lens" gives "CameraLens". The
  // first letter is raised as well, since upper starts out true.
  if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
  std::string key;
  bool upper = true;
  for (const char c : name) {
    if (c == '.') {
      upper = true;
      continue;
    }
    // Only ASCII a to z is raised; other bytes, such as parts of UTF-8 sequences, are copied as
    // they are.
    key += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return key;
}

// ---- ISO 6709 ----

std::optional<double> ParseNumber(std::string_view digits) {
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text has to be used up, so "1.2.3", where parsing stops at the second point, is
  // refused. The upper bound keeps the later casts to a 64-bit integer in range.
  if (error != std::errc() || end != digits.data() + digits.size() || !(value < 1e9)) return std::nullopt;
  return value;
}

// One coordinate's digits ("40.7579", "4045.474", "404528.44"; the place of the "." tells the form) as degrees,
// minutes and seconds with the direction letter. Nothing for an unknown form or digits that are no number.
std::optional<std::string> FormatCoordinate(char sign, std::string_view digits, bool latitude) {
  const std::size_t dot = digits.find('.');
  const std::size_t d = dot == std::string_view::npos ? 0 : dot + 1;  // the 1-based place of the "."
  std::optional<double> degrees, minutes, seconds;
  // Two digits before the point for a latitude, three for a longitude, mean plain degrees.
  // "40.7579" has its point at place 3: the fraction times 60 is 45.474 minutes, and .474 times 60
  // is 28.44 seconds.
  if (d < 4 || d == (latitude ? 3u : 4u)) {
    if (const auto v = ParseNumber(digits)) {
      degrees = std::trunc(*v);
      const double m = (*v - *degrees) * 60;
      minutes = std::trunc(m);
      seconds = (m - *minutes) * 60;
    }
  } else if (d == (latitude ? 5u : 6u)) {
    // Two digits of minutes stand before the point, so they begin at d - 3. For "4045.474" d is 5,
    // which splits it into "40" and "45.474".
    degrees = ParseNumber(digits.substr(0, d - 3));
    if (const auto m = ParseNumber(digits.substr(d - 3))) {
      minutes = std::trunc(*m);
      seconds = (*m - *minutes) * 60;
    }
  } else if (d == (latitude ? 7u : 8u)) {
    // Seconds and minutes take two digits each before the point. For "404528.44" d is 7, which
    // gives "40", "45" and "28.44".
    degrees = ParseNumber(digits.substr(0, d - 5));
    minutes = ParseNumber(digits.substr(d - 5, 2));
    seconds = ParseNumber(digits.substr(d - 3));
  }
  // This one test covers an unknown form as well as a part that failed to parse, since both leave
  // at least one of the three unset.
  if (!degrees || !minutes || !seconds) return std::nullopt;
  const char* direction = latitude ? (sign == '+' ? "N" : "S") : (sign == '+' ? "E" : "W");
  return fmt::format("{} deg {}' {:.2f}\" {}", static_cast<std::int64_t>(*degrees), static_cast<std::int64_t>(*minutes),
                     *seconds, direction);
}

// The two coordinates are formatted texts; Altitude is the number as written, without leading
// zeros, and stays empty if the position has none.
struct TIso6709 {
  std::string Latitude, Longitude, Altitude;
};

// "+40.7579-073.9855/", "+35.6895+139.6917+040.000/": signed latitude, signed longitude, optionally a signed
// altitude; whatever follows is ignored.
std::optional<TIso6709> ParseIso6709(std::string_view s) {
  std::size_t i = 0;
  // Both lambdas advance the shared index i, so the order of the calls below is the grammar. A
  // missing sign consumes nothing and returns a zero character.
  const auto sign = [&]() -> char { return i < s.size() && (s[i] == '+' || s[i] == '-') ? s[i++] : '\0'; };
  const auto digits = [&]() {
    const std::size_t start = i;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
    return s.substr(start, i - start);
  };
  const char latSign = sign();
  const std::string_view lat = digits();
  if (latSign == '\0' || lat.empty()) return std::nullopt;
  const char lonSign = sign();
  const std::string_view lon = digits();
  if (lonSign == '\0' || lon.empty()) return std::nullopt;
  const char altSign = sign();
  std::string_view alt = altSign == '\0' ? std::string_view() : digits();

  // For "+40.7579-073.9855/" the results are 40 deg 45' 28.44" N and 73 deg 59' 7.80" W. If either
  // one fails, the whole position is dropped.
  auto latitude = FormatCoordinate(latSign, lat, true);
  auto longitude = FormatCoordinate(lonSign, lon, false);
  if (!latitude || !longitude) return std::nullopt;
  TIso6709 result{std::move(*latitude), std::move(*longitude), {}};
  // Leading zeros go, but a number keeps its digit before the point: "040.000" gives "40.000", "000" gives "0".
  while (alt.size() > 1 && alt[0] == '0' && alt[1] != '.') alt.remove_prefix(1);
  // A plus sign is left out and a minus sign kept: "-012.5" becomes "-12.5".
  if (!alt.empty()) result.Altitude = (altSign == '-' ? "-" : "") + std::string(alt);
  return result;
}

// ---- HEIF items ----

struct TItemInfo {
  // ContentType is filled only for items of type "mime"; for others it stays empty.
  std::string Type, Name, ContentType;
};

// One run of an item's bytes. The offset counts from the BaseOffset of the location that holds it.
struct TExtent {
  std::uint64_t Offset = 0, Length = 0;
};

// With construction method 0, BaseOffset plus an extent's offset is a position in the file.
// ReadItem leaves items with other methods alone.
struct TItemLocation {
  std::uint8_t ConstructionMethod = 0;
  std::uint64_t BaseOffset = 0;
  std::vector<TExtent> Extents;
};

// A size of 0 means the field is absent: nothing is consumed and its value is 0. Callers check the
// size with IsFieldSize first, as an unsupported width would also consume nothing and shift all
// the fields after it.
std::uint64_t ReadSized(TMetaStream& stream, unsigned size) {
  switch (size) {
    case 4: return stream.ReadU32BE();
    case 8: return stream.ReadU64BE();
    default: return 0;
  }
}

bool IsFieldSize(unsigned size) { return size == 0 || size == 4 || size == 8; }

// The walk of one file: the reader it fills and the whole stream, at which HEIF item offsets point.
class TBoxWalk {
 public:
  TBoxWalk(TQtffMeta& meta, const TMetaStream& file) : meta_(meta), file_(file) {}

  void Run(TMetaStream& stream);

 private:
  void WalkBoxes(TMetaStream& boxes, int depth);
  void ReadMovieHeader(TMetaStream& box);
  void ReadTrack(TMetaStream& box);
  void ReadUserData(TMetaStream& box, int depth);
  void ReadMetaBox(TMetaStream& box, int depth);
  void ReadXmp(TMetaStream& box) { meta_.Children.GetOrAdd<TXmp>(2).LoadFromStream(box); }
  void AddFrameSize(std::int64_t width, std::int64_t height);

  static std::vector<std::string> ReadKeys(TMetaStream& box);
  static void ReadItemList(TMetaStream& box, std::vector<std::pair<std::string, std::string>>& items);
  static void ReadItemInfo(TMetaStream& box, std::map<std::uint32_t, TItemInfo>& infos);
  static void ReadItemLocations(TMetaStream& box, std::map<std::uint32_t, TItemLocation>& locations);
  void ReadImageProperties(TMetaStream& box);
  void ReadItem(const TItemInfo& info, const TItemLocation& location);

  // Held by reference, so the reader has to outlive the walk; LoadFromStream uses the walk only as
  // a temporary.
  TQtffMeta& meta_;
  TMetaStream file_;
};

// The first box serves as the signature. A movie may open directly with "moov", which is walked as
// one level down; with "ftyp" the first four payload bytes are the brand. Any other type stores
// nothing. The last call then goes on with the boxes after the first.
void TBoxWalk::Run(TMetaStream& stream) {
  const auto first = NextChunk(stream, TChunkLayout::Box);
  if (!first) return;
  if (first->Type == "moov") {
    // The chunk is const, while reading moves a stream's position, so the payload is copied.
    TMetaStream payload = first->Payload;
    WalkBoxes(payload, 1);
  } else if (first->Type == "ftyp") {
    TMetaStream payload = first->Payload;
    meta_.Values.AddValue("HeaderFileType", TrimBlanks(ReadRawString(payload, 4)));
  } else {
    return;
  }
  WalkBoxes(stream, 0);
}

// Recursion passes through this method, ReadUserData and ReadMetaBox, which all test the depth on
// entry, so deeply nested boxes cannot exhaust the stack. Boxes of unlisted types are passed over.
void TBoxWalk::WalkBoxes(TMetaStream& boxes, int depth) {
  if (depth > kMaxContainerDepth) return;
  while (auto box = NextChunk(boxes, TChunkLayout::Box, depth == 0)) {
    TMetaStream& payload = box->Payload;
    if (box->Type == "mvhd") {
      ReadMovieHeader(payload);
    } else if (box->Type == "udta") {
      ReadUserData(payload, depth + 1);
    } else if (box->Type == "trak") {
      ReadTrack(payload);
    } else if (box->Type == "meta") {
      ReadMetaBox(payload, depth + 1);
    } else if (box->Type == "XMP_") {
      ReadXmp(payload);
    } else if (box->Type == "moov") {
      WalkBoxes(payload, depth + 1);
    }
  }
}

void TBoxWalk::ReadMovieHeader(TMetaStream& box) {
  const std::uint8_t version = box.ReadU8();
  box.Skip(3);  // flags
  // Version 1 widens both times and the duration to 64 bits, but the time scale keeps 32 bits in
  // either version.
  const bool wide = version == 1;
  const std::uint64_t created = wide ? box.ReadU64BE() : box.ReadU32BE();
  const std::uint64_t modified = wide ? box.ReadU64BE() : box.ReadU32BE();
  const std::uint32_t timeScale = box.ReadU32BE();
  const std::uint64_t duration = wide ? box.ReadU64BE() : box.ReadU32BE();
  // The duration counts units of 1/timeScale second: 5460 units at 600 per second are 9.1 s,
  // stored as 9. The test also prevents a division by zero.
  if (timeScale != 0 && duration != 0) {
    if (const auto seconds = RoundHalfEven(static_cast<double>(duration) / timeScale))
      meta_.Values.AddValue("Duration", fmt::format("{}", *seconds));
  }
  const auto addTime = [this](std::string_view key, std::uint64_t time) {
    // A zero time counts as not set. The upper bound matters for 64-bit times, which must fit the
    // signed type they are cast to.
    if (time != 0 && time <= static_cast<std::uint64_t>(INT64_MAX))
      meta_.AddValue(key, EpochDateText(static_cast<std::int64_t>(time), TMediaEpoch::Seconds1904));
  };
  addTime("CreationTime", created);
  addTime("ModifyTime", modified);
}

void TBoxWalk::ReadTrack(TMetaStream& box) {
  while (auto child = NextChunk(box, TChunkLayout::Box)) {
    // Only the version 0 track header has this size; its width and height are 16.16 fixed point.
    if (child->Type != "tkhd" || child->Payload.Size() != 84) continue;
    TMetaStream& header = child->Payload;
    // Width and height are the last 8 of the 84 bytes, after 76 bytes of version, times, track
    // fields and matrix.
    header.Skip(76);
    const std::uint16_t width = header.ReadU16BE();
    // Steps over the fractional half of the width; 07 80 00 00 is thus read as 1920. The height's
    // fraction is left unread.
    header.Skip(2);
    const std::uint16_t height = header.ReadU16BE();
    AddFrameSize(width, height);
  }
}

void TBoxWalk::AddFrameSize(std::int64_t width, std::int64_t height) {
  // The largest frame of all tracks and image properties wins.
  std::string* storedWidth = meta_.Values.Find("imagewidth");
  std::string* storedHeight = meta_.Values.Find("imageheight");
  if (storedWidth && storedHeight) {
    // One larger side is enough, and then both values are replaced, so the stored pair comes from
    // a single frame. After 1920 by 1080, a frame of 1080 by 1920 replaces it because its height
    // is larger.
    if (StrToIntDef(*storedWidth, 0) < width || StrToIntDef(*storedHeight, 0) < height) {
      *storedWidth = fmt::format("{}", width);
      *storedHeight = fmt::format("{}", height);
    }
    return;
  }
  meta_.AddIntValue("ImageWidth", width);
  meta_.AddIntValue("ImageHeight", height);
}

// Handles atoms that hold text directly, as well as the "meta" and "XMP_" boxes that may sit
// beside them. A text atom too short for its length and language fields is left out, and the loop
// goes on with the next one.
void TBoxWalk::ReadUserData(TMetaStream& box, int depth) {
  if (depth > kMaxContainerDepth) return;
  while (auto atom = NextChunk(box, TChunkLayout::Box)) {
    TMetaStream& payload = atom->Payload;
    if (const std::string_view key = AtomKey(atom->Type); !key.empty()) {
      // The first text entry: its length, its language, its bytes. A packed ISO 639 code (0x400 and above) marks
      // UTF-8; the old Macintosh language codes below it, Mac Roman.
      if (payload.BytesLeft() < 4) continue;
      const std::uint16_t length = payload.ReadU16BE();
      const std::uint16_t language = payload.ReadU16BE();
      // Packed codes hold three letters of 5 bits each: "eng" is 0x15C7, and even "aaa" is 0x421,
      // above the limit. The call goes to the overridden AddValue, so the text of an "xyz" atom is
      // split into GPS values.
      meta_.AddValue(key, language >= 0x400 ? ReadRawString(payload, length) : ReadMacRomanString(payload, length));
    } else if (atom->Type == "meta") {
      ReadMetaBox(payload, depth + 1);
    } else if (atom->Type == "XMP_") {
      ReadXmp(payload);
    }
  }
}

void TBoxWalk::ReadMetaBox(TMetaStream& box, int depth) {
  if (depth > kMaxContainerDepth) return;
  // An ISO meta box starts with its version and flags, a QuickTime one with its first child.
  if (box.BytesLeft() >= 4 && box.ReadU32BE() != 0) box.Seek(0);
  // The children may come in any order, so names, values, item types and locations are gathered
  // first and joined after the loop. Image sizes need no partner and are stored right away.
  std::vector<std::string> keyNames;
  std::vector<std::pair<std::string, std::string>> items;
  std::map<std::uint32_t, TItemInfo> infos;
  std::map<std::uint32_t, TItemLocation> locations;
  bool hasInfos = false, hasLocations = false;
  while (auto child = NextChunk(box, TChunkLayout::Box)) {
    TMetaStream& payload = child->Payload;
    if (child->Type == "keys") {
      keyNames = ReadKeys(payload);
    } else if (child->Type == "ilst") {
      ReadItemList(payload, items);
    } else if (child->Type == "iinf") {
      hasInfos = true;
      ReadItemInfo(payload, infos);
    } else if (child->Type == "iloc") {
      hasLocations = true;
      ReadItemLocations(payload, locations);
    } else if (child->Type == "iprp") {
      ReadImageProperties(payload);
    }
  }
  for (const auto& [name, value] : items) {
    // Four characters are taken as an atom type and looked up by AtomKey. Other names are read as
    // a 1-based index into the key names, so "2" takes keyNames[1]; an index of 0 or past the end
    // is ignored.
    if (name.size() == 4) {
      meta_.AddValue(AtomKey(name), value);
    } else if (const int index = StrToIntDef(name, 0);
               index >= 1 && static_cast<std::size_t>(index) <= keyNames.size()) {
      meta_.AddValue(keyNames[static_cast<std::size_t>(index) - 1], value);
    }
  }
  if (!hasInfos || !hasLocations) return;
  // The map gives the items in ascending order of ID, whatever their order in the file. Items
  // without a location or without a non-empty extent are passed over.
  for (const auto& [id, info] : infos) {
    const auto location = locations.find(id);
    if (location != locations.end() && !location->second.Extents.empty()) ReadItem(info, location->second);
  }
}

std::vector<std::string> TBoxWalk::ReadKeys(TMetaStream& box) {
  std::vector<std::string> names;
  if (box.BytesLeft() < 8 || box.ReadU32BE() != 0) return names;  // version and flags
  box.Skip(4);                                                    // entry count
  // Each entry adds one name, so that the positions in the list stay in step with the indexes the
  // item list uses.
  while (auto entry = NextChunk(box, TChunkLayout::Box))          // the entry's "type" is its namespace
    names.push_back(NormalizeKeyName(ReadAnsiString(entry->Payload, entry->Payload.Size())));
  return names;
}

void TBoxWalk::ReadItemList(TMetaStream& box, std::vector<std::pair<std::string, std::string>>& items) {
  while (auto item = NextChunk(box, TChunkLayout::Box)) {
    // A type that starts with a 0 byte is the 1-based index of a metadata key.
    std::string name = item->Type;
    if (name[0] == '\0') {
      // The four type bytes are read back as a big-endian number: 00 00 00 02 gives the name "2".
      TMetaStream type = TMetaStream::FromBytes(name);
      name = fmt::format("{}", type.ReadU32BE());
    }
    // Only the first child of an item is looked at, and it has to be "data": a type indicator, a
    // locale and then the value.
    const auto data = NextChunk(item->Payload, TChunkLayout::Box);
    if (!data || data->Type != "data") continue;
    TMetaStream payload = data->Payload;
    if (payload.BytesLeft() < 8) continue;
    const std::uint32_t indicator = payload.ReadU32BE();
    if (payload.ReadU32BE() != 0) continue;  // only the default locale
    std::string value;
    // Indicator 1 marks text. Track and disk numbers come as binary with indicator 0: two bytes to
    // skip, the number, then an optional total, so 00 00 00 03 00 0C gives "3 of 12". Other kinds
    // are kept with an empty value.
    if (indicator == 1) {
      value = TrimBlanks(ReadRawString(payload, payload.BytesLeft()));
    } else if (indicator == 0 && (name == "trkn" || name == "disk") && payload.BytesLeft() >= 4) {
      payload.Skip(2);
      value = fmt::format("{}", payload.ReadU16BE());
      if (payload.BytesLeft() >= 2) value += fmt::format(" of {}", payload.ReadU16BE());
    }
    items.emplace_back(std::move(name), std::move(value));
  }
}

void TBoxWalk::ReadItemInfo(TMetaStream& box, std::map<std::uint32_t, TItemInfo>& infos) {
  if (box.BytesLeft() < 4) return;
  // The count itself is not needed, since the loop below runs until no entry box is left.
  box.Skip(box.ReadU32BE() != 0 ? 4 : 2);  // the entry count, whose size the version gives
  while (auto entry = NextChunk(box, TChunkLayout::Box)) {
    if (entry->Type != "infe") continue;
    TMetaStream& infe = entry->Payload;
    if (infe.BytesLeft() < 4) continue;
    const std::uint8_t version = infe.ReadU8();
    infe.Skip(3);
    if (version != 2 && version != 3) continue;  // older entries carry no item type
    // Version 3 differs from version 2 here only in its wider item ID.
    const std::uint32_t id = version == 2 ? infe.ReadU16BE() : infe.ReadU32BE();
    infe.Skip(2);  // protection index
    TItemInfo info;
    info.Type = infe.ReadBytes(4);
    // The name has to be read even though nothing is stored from it, because the content type
    // starts after its terminator.
    info.Name = ReadZeroTerminatedUTF8(infe);
    if (info.Type == "mime") info.ContentType = ReadZeroTerminatedUTF8(infe);
    // Only the item types that ReadItem can use are kept. If an ID occurs twice, the later entry
    // replaces the earlier one.
    if (info.Type == "Exif" || info.Type == "mime") infos.insert_or_assign(id, std::move(info));
  }
}

void TBoxWalk::ReadItemLocations(TMetaStream& box, std::map<std::uint32_t, TItemLocation>& locations) {
  const std::uint8_t version = box.ReadU8();
  box.Skip(1);
  // One flag byte was skipped, so this word holds the other two and then four sizes of 4 bits
  // each. A low half of 0x4440 means 4-byte offsets, lengths and base offsets, and no index.
  const std::uint32_t sizes = box.ReadU32BE();
  const unsigned offsetSize = (sizes >> 12) & 15, lengthSize = (sizes >> 8) & 15, baseOffsetSize = (sizes >> 4) & 15,
                 indexSize = sizes & 15;
  // This runs before any entry is read: with an unknown version or field width the entries could
  // not be told apart.
  if (version > 2 || !IsFieldSize(offsetSize) || !IsFieldSize(lengthSize) || !IsFieldSize(baseOffsetSize) ||
      !IsFieldSize(indexSize))
    return;
  const std::uint32_t count = version == 2 ? box.ReadU32BE() : box.ReadU16BE();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t id = version == 2 ? box.ReadU32BE() : box.ReadU16BE();
    TItemLocation location;
    // Version 0 has no such field, so its items keep method 0 and count as lying at file offsets.
    if (version >= 1) location.ConstructionMethod = static_cast<std::uint8_t>(box.ReadU16BE() & 15);
    box.Skip(2);  // data reference index
    location.BaseOffset = ReadSized(box, baseOffsetSize);
    const std::uint16_t extents = box.ReadU16BE();
    for (std::uint16_t e = 0; e < extents; ++e) {
      // The extent index is read only to step over it.
      if (version >= 1) ReadSized(box, indexSize);
      TExtent extent;
      extent.Offset = ReadSized(box, offsetSize);
      extent.Length = ReadSized(box, lengthSize);
      // An empty extent adds no bytes; not keeping it bounds the list by the bytes read.
      if (extent.Length != 0) location.Extents.push_back(extent);
    }
    locations.insert_or_assign(id, std::move(location));
  }
}

void TBoxWalk::ReadImageProperties(TMetaStream& box) {
  while (auto child = NextChunk(box, TChunkLayout::Box)) {
    if (child->Type != "ipco") continue;
    while (auto property = NextChunk(child->Payload, TChunkLayout::Box)) {
      // Twelve bytes are the version and flags, the width and the height. A file may hold several
      // sizes, for instance for a thumbnail, and AddFrameSize chooses between them.
      if (property->Type != "ispe" || property->Payload.Size() != 12) continue;
      property->Payload.Skip(4);  // version and flags
      const std::uint32_t width = property->Payload.ReadU32BE();
      const std::uint32_t height = property->Payload.ReadU32BE();
      AddFrameSize(width, height);
    }
  }
}

void TBoxWalk::ReadItem(const TItemInfo& info, const TItemLocation& location) {
  // Items built from other items or held in the meta box itself are not at file offsets.
  if (location.ConstructionMethod != 0) return;
  const bool isXmp = info.Type == "mime" && info.ContentType == "application/rdf+xml";
  if (info.Type != "Exif" && !isXmp) return;
  const auto extentView = [&](const TExtent& extent) {
    const std::uint64_t start = location.BaseOffset + extent.Offset;
    // The first test catches a sum that wrapped around 64 bits, the second a start past the end of
    // the file. Both give an empty view instead of an offset that would not survive the cast to a
    // signed type.
    if (start < location.BaseOffset || start > static_cast<std::uint64_t>(file_.Size())) return file_.View(0, 0);
    return file_.View(static_cast<std::int64_t>(start),
                      static_cast<std::int64_t>(std::min<std::uint64_t>(extent.Length, INT64_MAX)));
  };
  std::optional<TMetaStream> item;
  // A single extent is read in place through a view, without copying its bytes.
  if (location.Extents.size() == 1) {
    item = extentView(location.Extents[0]);
  } else {
    // Several extents are joined, never into more bytes than the file holds.
    std::string bytes;
    for (const TExtent& extent : location.Extents) {
      TMetaStream part = extentView(extent);
      const auto room = static_cast<std::uint64_t>(file_.Size()) - bytes.size();
      // Extents may overlap, so their total could exceed the file. In a file of 100 bytes, extents
      // of 60 and 50 bytes leave room for only 40 after the first: the second is not added, and
      // the item keeps its 60 bytes. The subtraction above cannot wrap, because bytes never grows
      // past the file size.
      if (static_cast<std::uint64_t>(part.Size()) > room) break;
      bytes += part.ReadBytes(static_cast<std::size_t>(part.Size()));
    }
    item = TMetaStream::FromBytes(std::move(bytes));
  }
  if (item->Size() == 0) return;
  if (isXmp) {
    meta_.Children.GetOrAdd<TXmp>(2).LoadFromStream(*item);
    return;
  }
  // The TIFF header follows the offset field by that offset (6, past "Exif\0\0", as a rule).
  const std::uint32_t headerOffset = item->ReadU32BE();
  if (headerOffset >= static_cast<std::uint64_t>(item->BytesLeft())) return;
  // With an offset of 6 this steps over "Exif" and two zero bytes, so the EXIF reader starts at
  // the byte order mark.
  item->Skip(headerOffset);
  meta_.Children.GetOrAdd<TExif>(4).LoadFromStream(*item);
}

}  // namespace

// Both the user data and the item list deliver positions under these two keys, so the conversion
// sits here and serves both. Values written straight to Values, such as the brand and the
// duration, do not pass through it.
void TQtffMeta::AddValue(std::string_view key, std::string_view value) {
  if (key != "LocationISO6709" && key != "GPSCoordinates") return TMetaData::AddValue(key, value);
  const auto position = ParseIso6709(value);
  if (!position) return;
  TMetaData::AddValue("GPSLatitude", position->Latitude);
  TMetaData::AddValue("GPSLongitude", position->Longitude);
  TMetaData::AddValue("GPSAltitude", position->Altitude);
}

void TQtffMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  // The walk is given the stream twice: the constructor keeps one for item offsets, while Run
  // consumes the other box by box.
  TBoxWalk(*this, stream).Run(stream);
}

}  // namespace qorv
