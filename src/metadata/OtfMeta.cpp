/*
 * Finds the naming table of a font through the table directory and stores the names it knows a key
 * for. LoadFromStream checks the signature, walks the directory and passes a view of the table to
 * ReadNamingTable, whose offsets therefore count from the table's start. Directory and record
 * fields use checked reads, which raise EReadError when data runs out, while the name texts are
 * merely cut short.
 */
#include "metadata/OtfMeta.h"

#include <array>
#include <string_view>

#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

// By name ID; IDs 6 and 20 share a key, 15 has none.
constexpr std::array<std::string_view, 23> kNameKeys = {"Copyright",          "FontFamily",
                                                        "FontSubfamily",      "FontSubfamilyID",
                                                        "FontName",           "NameTableVersion",
                                                        "PostScriptFontName", "Trademark",
                                                        "Manufacturer",       "Designer",
                                                        "Description",        "VendorURL",
                                                        "DesignerURL",        "License",
                                                        "LicenseInfoURL",     "",
                                                        "PreferredFamily",    "PreferredSubfamily",
                                                        "CompatibleFontName", "SampleText",
                                                        "PostScriptFontName", "WWSFamilyName",
                                                        "WWSSubfamilyName"};

constexpr std::uint16_t kPlatformUnicode = 0, kPlatformMacintosh = 1, kPlatformWindows = 3;
constexpr std::uint16_t kMacRoman = 0;

}  // namespace

void TOtfMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  const std::string signature = stream.ReadAvailable(4);
  if (signature != "OTTO" && signature != "true" && signature != std::string_view("\0\1\0\0", 4)) return;
  const std::uint16_t tableCount = stream.ReadU16BE();
  // Passes the three 16-bit search fields that complete the 12-byte header; the 16-byte directory
  // records follow.
  stream.Skip(6);
  for (std::uint16_t i = 0; i < tableCount; ++i) {
    const std::string tag = stream.ReadBytes(4);
    stream.Skip(4);  // checksum
    const std::uint32_t offset = stream.ReadU32BE();
    const std::uint32_t length = stream.ReadU32BE();
    if (tag != "name") continue;
    // A view: an offset or length past the end of the file is cut to it.
    TMetaStream table = stream.View(offset, length);
    ReadNamingTable(table);
    // Only the first naming table is used; the rest of the directory is not read.
    return;
  }
}

void TOtfMeta::ReadNamingTable(TMetaStream& table) {
  table.Skip(2);  // format
  const std::uint16_t recordCount = table.ReadU16BE();
  const std::uint16_t storage = table.ReadU16BE();
  for (std::uint16_t i = 0; i < recordCount; ++i) {
    // Reading a text moves the position into the storage area, so each record is sought afresh: a
    // 6-byte header, then 12 bytes per record, which puts record 2 at 30.
    table.Seek(6 + 12 * static_cast<std::int64_t>(i));
    const std::uint16_t platform = table.ReadU16BE();
    const std::uint16_t encoding = table.ReadU16BE();
    table.Skip(2);  // language
    const std::uint16_t nameId = table.ReadU16BE();
    const std::uint16_t length = table.ReadU16BE();
    const std::uint16_t offset = table.ReadU16BE();
    // Tested before the text is read, so IDs without a key, such as 15 or 23 and above, cost no
    // decoding.
    if (nameId >= kNameKeys.size() || kNameKeys[nameId].empty()) continue;
    // Text offsets count from the storage area: storage 30 and offset 10 lead to byte 40 of the
    // table. A sum past the end stops there and yields an empty text.
    table.Seek(static_cast<std::int64_t>(storage) + offset);
    std::string text;
    // Windows names are UTF-16 whatever the encoding ID (symbol fonts have 0).
    if (platform == kPlatformUnicode || platform == kPlatformWindows) {
      text = ReadUTF16BEString(table, length);
    } else if (platform == kPlatformMacintosh && encoding == kMacRoman) {
      text = ReadMacRomanString(table, length);
    } else {
      // Other platforms and Macintosh encodings are read in the system's ANSI code page.
      text = ReadAnsiString(table, length);
    }
    AddValue(kNameKeys[nameId], text);
  }
}

}  // namespace qorv
