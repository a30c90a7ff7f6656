/*
 * Reads an ID3v2 tag into named text values. TMp3Meta passes its stream to a TID3 child, whose
 * LoadFromStream checks the ten-byte header, stores Version, confines the rest to a view of the
 * tag and calls ReadFrame until that returns false or the view ends. ReadFrame looks the
 * identifier up in kFrames, and FrameText strips the leading fields that the frame's layout calls
 * for before DecodeText joins the remaining values into one string. Version has to be set before
 * ReadSize or ReadFrame runs, since it decides the identifier length, the size coding and the flag
 * bits.
 */
#include "metadata/Id3.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/Stuff_Numbers.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

// How a frame's bytes are laid out.
enum TFrameKind : std::uint8_t {
  kText,     // encoding byte, text
  kComment,  // encoding byte, 3-byte language, descriptor, text (comments, lyrics)
  kTerms,    // encoding byte, 3-byte language, text
  kUrl,      // Latin-1 text without encoding byte
  kBinary,   // counters, pictures, private data: nothing stored
};

// Name is the key under which the value is stored, so frames of different versions may share one:
// TAL and TALB both give "Album".
struct TFrame {
  std::string_view Id;
  std::string_view Name;
  TFrameKind Kind;
};

// The frames of version 2.2 (three characters) and of versions 2.3 and 2.4 (four), sorted by identifier.
constexpr TFrame kFrames[] = {
    {"CNT", "PlayCounter", kBinary},
    {"COM", "Comment", kComment},
    {"COMM", "Comments", kComment},
    {"GEOB", "General encapsulated object", kBinary},
    {"IPL", "InvolvedPeople", kText},
    {"MCDI", "Music CD identifier", kBinary},
    {"OWNE", "Ownership frame", kBinary},
    {"PCNT", "Play counter", kBinary},
    {"POP", "Popularimeter", kBinary},
    {"POPM", "Popularimeter", kBinary},
    {"PRIV", "Private frame", kBinary},
    {"SLT", "SynLyrics", kBinary},
    {"SYLT", "Synchronised lyric", kBinary},
    {"TAL", "Album", kText},
    {"TALB", "Album", kText},
    {"TBP", "BeatsPerMinute", kText},
    {"TBPM", "BPM", kText},
    {"TCM", "Composer", kText},
    {"TCO", "Genre", kText},
    {"TCOM", "Composer", kText},
    {"TCON", "Genre", kText},
    {"TCOP", "Copyright message", kText},
    {"TCP", "Compilation", kText},
    {"TCR", "Copyright", kText},
    {"TDA", "Date", kText},
    {"TDEN", "Encoding time", kText},
    {"TDLY", "Playlist delay", kText},
    {"TDOR", "Original release time", kText},
    {"TDRC", "Recording time", kText},
    {"TDRL", "Release time", kText},
    {"TDTG", "Tagging time", kText},
    {"TDY", "PlaylistDelay", kText},
    {"TEN", "EncodedBy", kText},
    {"TENC", "Encoded by", kText},
    {"TEXT", "Lyricist", kText},
    {"TFLT", "File type", kText},
    {"TFT", "FileType", kText},
    {"TIM", "Time", kText},
    {"TIPL", "Involved people list", kText},
    {"TIT1", "Content group description", kText},
    {"TIT2", "Title", kText},
    {"TIT3", "Subtitle", kText},
    {"TKE", "InitialKey", kText},
    {"TKEY", "Initial key", kText},
    {"TLA", "Language", kText},
    {"TLAN", "Language(s)", kText},
    {"TLE", "Length", kText},
    {"TLEN", "Length", kText},
    {"TMCL", "Musician credits list", kText},
    {"TMED", "Media type", kText},
    {"TMOO", "Mood", kText},
    {"TMT", "Media", kText},
    {"TOA", "OriginalArtist", kText},
    {"TOAL", "Original album", kText},
    {"TOF", "OriginalFileName", kText},
    {"TOFN", "Original filename", kText},
    {"TOL", "OriginalLyricist", kText},
    {"TOLY", "Original lyricist", kText},
    {"TOPE", "Original artist", kText},
    {"TOR", "OriginalReleaseYear", kText},
    {"TOT", "OriginalAlbum", kText},
    {"TOWN", "File owner", kText},
    {"TP1", "Artist", kText},
    {"TP2", "Band", kText},
    {"TP3", "Conductor", kText},
    {"TP4", "InterpretedBy", kText},
    {"TPA", "PartOfSet", kText},
    {"TPB", "Publisher", kText},
    {"TPE1", "Lead performer", kText},
    {"TPE2", "Band", kText},
    {"TPE3", "Conductor", kText},
    {"TPE4", "Interpreted by", kText},
    {"TPOS", "Part of a set", kText},
    {"TPRO", "Produced notice", kText},
    {"TPUB", "Publisher", kText},
    {"TRC", "ISRC", kText},
    {"TRCK", "Track number", kText},
    {"TRD", "RecordingDates", kText},
    {"TRK", "Track", kText},
    {"TRSN", "Internet radio station name", kText},
    {"TRSO", "Internet radio station owner", kText},
    {"TSI", "Size", kText},
    {"TSOA", "Album sort order", kText},
    {"TSOP", "Performer sort order", kText},
    {"TSOT", "Title sort order", kText},
    {"TSRC", "ISRC (international standard recording code)", kText},
    {"TSS", "EncoderSettings", kText},
    {"TSSE", "Software", kText},
    {"TSST", "Set subtitle", kText},
    {"TT1", "Grouping", kText},
    {"TT2", "Title", kText},
    {"TT3", "Subtitle", kText},
    {"TXT", "Lyricist", kText},
    {"TYE", "Year", kText},
    {"TYER", "Year", kText},
    {"ULT", "Lyrics", kComment},
    {"USER", "Terms of use", kTerms},
    {"USLT", "Unsynchronised lyric", kComment},
    {"WAF", "FileURL", kUrl},
    {"WAR", "ArtistURL", kUrl},
    {"WAS", "SourceURL", kUrl},
    {"WCM", "CommercialURL", kUrl},
    {"WCOM", "Commercial information", kUrl},
    {"WCOP", "Copyright", kUrl},
    {"WCP", "CopyrightURL", kUrl},
    {"WOAF", "Official audio file webpage", kUrl},
    {"WOAR", "Official artist", kUrl},
    {"WOAS", "Official audio source webpage", kUrl},
    {"WORS", "Official Internet radio station homepage", kUrl},
    {"WPAY", "Payment", kUrl},
    {"WPB", "PublisherURL", kUrl},
    {"WPUB", "Publishers official webpage", kUrl},
};
// FindFrame searches by halving, so an entry added out of order could go unfound; this stops the
// build instead.
static_assert(std::ranges::is_sorted(kFrames, {}, &TFrame::Id));

// The position in the list is the genre's number, so names must not be reordered or removed.
constexpr std::array<std::string_view, 192> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal", "New Age",
    "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska",
    "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion",
    "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock",
    "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult",
    "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic",
    "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin",
    "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson",
    "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "Acapella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror",
    "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal",
    "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop",
    "Synthpop", "Abstract", "Art Rock", "Baroque", "Bhangra", "Big Beat", "Breakbeat", "Chillout", "Downtempo", "Dub",
    "EBM", "Eclectic", "Electro", "Electroclash", "Emo", "Experimental", "Garage", "Global", "IDM", "Illbient",
    "Industro-Goth", "Jam Band", "Krautrock", "Leftfield", "Lounge", "Math Rock", "New Romantic", "Nu-Breakz",
    "Post-Punk", "Post-Rock", "Psytrance", "Shoegaze", "Space Rock", "Trop Rock", "World Music", "Neoclassical",
    "Audiobook", "Audio Theatre", "Neue Deutsche Welle", "Podcast", "Indie Rock", "G-Funk", "Dubstep", "Garage Rock",
    "Psybient"};
// With fewer than 192 names the array would be filled up with empty ones at the end; this catches
// a lost entry.
static_assert(!kGenres.back().empty());

// The lower bound is the first entry not less than the identifier, so equality still has to be
// tested. Returns null for an unknown identifier.
const TFrame* FindFrame(std::string_view id) {
  const auto it = std::ranges::lower_bound(kFrames, id, {}, &TFrame::Id);
  return it != std::end(kFrames) && it->Id == id ? it : nullptr;
}

// The first four follow the encoding byte of a frame; Latin1 has no byte value here and is chosen
// by FrameText for URL frames.
enum class TEncoding { Ansi, Utf16Bom, Utf16BE, Utf8, Latin1 };

// An encoding byte above 3 gives no value, which makes FrameText drop the frame rather than guess.
std::optional<TEncoding> EncodingOf(char byte) {
  switch (byte) {
    case 0: return TEncoding::Ansi;
    case 1: return TEncoding::Utf16Bom;
    case 2: return TEncoding::Utf16BE;
    case 3: return TEncoding::Utf8;
    default: return std::nullopt;
  }
}

std::size_t TerminatorSize(TEncoding encoding) {
  return encoding == TEncoding::Utf16Bom || encoding == TEncoding::Utf16BE ? 2 : 1;
}

// The offset of the first NUL terminator (two aligned zero bytes in UTF-16), npos when there is none.
std::size_t FindTerminator(std::string_view bytes, std::size_t width) {
  if (width == 1) return bytes.find('\0');
  // Stepping by two keeps to whole UTF-16 units: in 41 00 00 01 the two middle zeros belong to
  // different units and do not end the text. An odd last byte is never tested.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (bytes[i] == 0 && bytes[i + 1] == 0) return i;
  return std::string_view::npos;
}

// In UTF-16 with byte-order marks each value may carry its own mark; a value without one keeps the order of the
// value before it.
std::string DecodeValue(TEncoding encoding, std::string_view bytes, bool& bigEndian) {
  static const TCodePageConverter latin1("iso88591");
  switch (encoding) {
    case TEncoding::Ansi: return AnsiToUtf8Converter().ToUtf8(bytes);
    case TEncoding::Latin1: return latin1.ToUtf8(bytes);
    case TEncoding::Utf8: return std::string(bytes);
    case TEncoding::Utf16BE: return DecodeUTF16(bytes, true);
    case TEncoding::Utf16Bom:
      if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")) {
        // The mark is removed from the text, but its order is handed back through the reference
        // for later values without one.
        bigEndian = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
      }
      return DecodeUTF16(bytes, bigEndian);
  }
  return {};
}

// Version 2.4 separates several values by NUL; they are joined with ", ", since a NUL would cut a name built
// from the text.
std::string DecodeText(TEncoding encoding, std::string_view bytes) {
  const std::size_t width = TerminatorSize(encoding);
  // Lives outside the loop so that one value's byte order reaches the next. Until a mark is seen,
  // UTF-16 of the marked kind is read as little-endian.
  bool bigEndian = false;
  std::string text;
  while (!bytes.empty()) {
    const std::size_t end = FindTerminator(bytes, width);
    // Without a terminator, end is npos and substr takes all that is left.
    const std::string value = DecodeValue(encoding, bytes.substr(0, end), bigEndian);
    // Empty values add no separator, so a closing NUL leaves no trace: "Rock", NUL, "Pop", NUL
    // becomes "Rock, Pop".
    if (!value.empty()) {
      if (!text.empty()) text += ", ";
      text += value;
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + width);
  }
  return text;
}

// The text of a frame by its layout; nothing for binary frames and unknown encodings.
std::optional<std::string> FrameText(TFrameKind kind, std::string_view data) {
  if (kind == kBinary) return std::nullopt;
  if (kind == kUrl) return DecodeText(TEncoding::Latin1, data);
  // The other layouts begin with the encoding byte, which must exist before data[0] is read.
  if (data.empty()) return std::nullopt;
  const std::optional<TEncoding> encoding = EncodingOf(data[0]);
  if (!encoding) return std::nullopt;
  data.remove_prefix(1);
  if (kind == kComment || kind == kTerms) {
    if (data.size() < 3) return std::nullopt;
    data.remove_prefix(3);  // language
  }
  if (kind == kComment) {
    // The descriptor is in the frame's encoding, so its terminator is one or two bytes wide. Only
    // the text behind it is kept.
    const std::size_t width = TerminatorSize(*encoding);
    const std::size_t end = FindTerminator(data, width);
    if (end == std::string_view::npos) return std::nullopt;  // a descriptor without text
    data.remove_prefix(end + width);
  }
  return DecodeText(*encoding, data);
}

// Packs four groups of seven bits into 28, dropping the top bit of each byte. For example 00 00 02
// 01 is 2 * 128 + 1 = 257, not 513.
std::uint32_t Synchsafe(std::uint32_t v) {
  return ((v >> 3) & 0x0FE00000) | ((v >> 2) & 0x001FC000) | ((v >> 1) & 0x00003F80) | (v & 0x7F);
}

}  // namespace

// Turns a leading number in brackets into its genre name: "(17)" becomes "Rock", and text behind
// the bracket is dropped. Text without brackets, with empty ones or with a number outside the list
// comes back unchanged.
std::string TID3::GenreName(std::string_view text) {
  const std::size_t close = text.find(')');
  if (!text.starts_with('(') || close == std::string_view::npos || close < 2) return std::string(text);
  // The default of 0 stands for "not a number" and fails the range test below, so "(RX)" stays as
  // it is.
  const int genre = StrToIntDef(text.substr(1, close - 1), 0);
  if (genre < 1 || genre >= static_cast<int>(kGenres.size())) return std::string(text);
  return std::string(kGenres[static_cast<std::size_t>(genre)]);
}

// Version 4 stores seven bits per byte in these sizes and version 3 plain 32-bit numbers; the
// wrong reading would misplace each frame after one of 128 bytes or more.
std::uint32_t TID3::ReadSize(TMetaStream& stream) const {
  const std::uint32_t size = stream.ReadU32BE();
  return Version == 4 ? Synchsafe(size) : size;
}

void TID3::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  if (stream.BytesLeft() < 10) return;
  unsigned char header[10];
  stream.Read(header, sizeof header);
  if (std::string_view(reinterpret_cast<const char*>(header), 3) != "ID3" || header[3] == 0 || header[3] > 4) return;
  Version = header[3];
  Revision = header[4];
  const std::uint8_t flags = header[5];
  // The tag size has seven bits per byte in every version, unlike the sizes that ReadSize handles.
  const std::uint32_t tagSize = Synchsafe(std::uint32_t{header[6]} << 24 | std::uint32_t{header[7]} << 16 |
                                          std::uint32_t{header[8]} << 8 | header[9]);
  // Offsets in the view count from the byte after the header, and its end is the tag's end, so the
  // frame walk cannot run on into the audio data.
  TMetaStream tag = stream.View(stream.Position(), tagSize);
  if ((flags & 0x40) != 0) {
    // The extended header: in version 2.4 its size counts itself, in 2.3 it does not.
    const std::uint32_t size = ReadSize(tag);
    std::int64_t end = tag.Position();
    if (Version == 4) {
      if (size < 4) return;
      // The four size bytes are already read and included in the size: a size of 10 leaves 6 bytes
      // to pass. A size under 4 would move backwards, so it is refused above.
      end += size - 4;
    } else if (Version == 3) {
      end += size;
    }
    if (end > tag.Size()) return;
    tag.Seek(end);
  }
  while (!StreamAtEnd(tag) && ReadFrame(tag)) {
  }
}

// Reads one frame and leaves the stream at the start of the next. False ends the walk without an
// error and keeps the values found so far.
bool TID3::ReadFrame(TMetaStream& tag) {
  const std::size_t idLength = Version <= 2 ? 3 : 4;
  const std::string id = tag.ReadAvailable(idLength);
  // Tested before the length, so that one or two zero bytes left at the end count as padding and
  // do not raise.
  if (id[0] == '\0') return false;  // padding
  if (id.size() < idLength) throw EReadError();
  std::uint32_t size = 0;
  std::uint8_t format = 0;
  if (Version <= 2) {
    // Version 2.2 has a 24-bit big-endian size and no flags: 00 01 02 is 0x0100 + 2 = 258.
    size = std::uint32_t{tag.ReadU16BE()} << 8;
    size |= tag.ReadU8();
  } else {
    size = ReadSize(tag);
    format = static_cast<std::uint8_t>(tag.ReadU16BE());  // the second flag byte
  }
  // The sum is made in 64 bits, so a size near 4 GB cannot wrap round and pass the test below.
  const std::int64_t end = tag.Position() + size;
  if (end > tag.Size()) return false;  // a frame past the tag ends the walk

  bool skipped = false;
  std::int64_t start = tag.Position();
  if (Version == 3) {
    // The content of such a frame is not plain text, so it is passed over without storing
    // anything.
    skipped = (format & 0xC0) != 0;  // compressed or encrypted
    if ((format & 0x20) != 0) start += 1;  // group identifier
  } else if (Version == 4) {
    // Version 2.4 keeps the same flags in other bits, so the two branches cannot share masks.
    skipped = (format & 0x0C) != 0;
    if ((format & 0x40) != 0) start += 1;
    // The extra fields add up: a frame with both a group identifier and a length indicator has its
    // content 5 bytes further on.
    if ((format & 0x01) != 0) start += 4;  // data length indicator
  }
  // The last condition also drops empty frames and those whose extra fields fill the whole size,
  // which keeps the length passed to ReadBytes positive.
  if (const TFrame* frame = FindFrame(id); frame && !skipped && start < end) {
    tag.Seek(start);
    if (const auto text = FrameText(frame->Kind, tag.ReadBytes(static_cast<std::size_t>(end - start))))
      AddValue(frame->Name, frame->Id == "TCON" ? GenreName(*text) : *text);
  }
  // Goes to the end computed from the header, so unknown, skipped and undecodable frames do not
  // disturb the next one.
  tag.Seek(end);
  return true;
}

// The tag has to begin at the stream's current position; without "ID3" there, the child is still
// attached but gets no values.
void TMp3Meta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  Children.GetOrAdd<TID3>(1).LoadFromStream(stream);
}

}  // namespace qorv
