/*
 * Builds small font files in memory and checks which naming-table strings the reader stores, and
 * under which keys. Font lays out a table directory, a filler table and a naming table from a list
 * of records; LoadBlock parses the bytes, and the tests query the result by key. The cases cover
 * UTF-16 and Mac Roman text, competing records, other signatures and truncated files.
 */
#include "metadata/OtfMeta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"

namespace qorv {
namespace {

using test::U16;
using test::U32;

// Bytes must already be encoded to suit Platform; Font copies them unchanged and writes 0 as the
// language of the record.
struct TNameRecord {
  std::uint16_t Platform, Encoding, NameId;
  std::string Bytes;
};

std::string Utf16Be(const std::string& ascii) {
  std::string out;
  // The braces build a two-character string, high byte first. The zero high byte is right for
  // ASCII input only.
  for (const char c : ascii) out += std::string{'\0', c};
  return out;
}

// A font with one table before the naming table, whose records hold Records in order.
std::string Font(const std::string& signature, const std::vector<TNameRecord>& records) {
  std::string storage, table = U16(0, true) + U16(static_cast<std::uint32_t>(records.size()), true) +
                               U16(6 + 12 * static_cast<std::uint32_t>(records.size()), true);
  for (const auto& r : records) {
    table += U16(r.Platform, true) + U16(r.Encoding, true) + U16(0, true) + U16(r.NameId, true) +
             U16(static_cast<std::uint32_t>(r.Bytes.size()), true) +
             U16(static_cast<std::uint32_t>(storage.size()), true);
    // Appended after the record is written, so the storage size recorded above is the offset where
    // this string starts.
    storage += r.Bytes;
  }
  table += storage;
  // 12 header bytes, two 16-byte directory entries and the 4-byte body of "head" put the naming
  // table at offset 48.
  const std::uint32_t nameAt = 12 + 2 * 16 + 4;
  return signature + U16(2, true) + std::string(6, '\0') +               //
         "head" + U32(0, true) + U32(nameAt - 4, true) + U32(4, true) +  //
         "name" + U32(0, true) + U32(nameAt, true) + U32(static_cast<std::uint32_t>(table.size()), true) +
         std::string(4, '\0') + table;
}

TEST(OtfMeta, WindowsNamesDecodedFromUtf16) {
  std::vector<TNameRecord> records;
  const char* const texts[] = {"(c) 2024", "Sample Sans", "Bold", "Sample Sans Bold 1.0", "Sample Sans Bold",
                               "Version 1.000", "SampleSans-Bold"};
  for (std::uint16_t id = 0; id < 7; ++id) records.push_back({3, 1, id, Utf16Be(texts[id])});
  // The explicit length keeps the zero bytes of the signature, which would otherwise end the
  // literal at once.
  const auto font = test::LoadBlock<TOtfMeta>(Font(std::string("\0\1\0\0", 4), records));
  const char* const keys[] = {"Copyright", "FontFamily", "FontSubfamily", "FontSubfamilyID",
                              "FontName",  "NameTableVersion", "PostScriptFontName"};
  for (int id = 0; id < 7; ++id) EXPECT_EQ(font->GetValue(keys[id]), texts[id]) << keys[id];
  EXPECT_EQ(font->Values.Count(), 7u);
}

TEST(OtfMeta, FirstRecordOfAnIdWinsAndMacRomanIsDecoded) {
  const auto font = test::LoadBlock<TOtfMeta>(Font("OTTO", {
                                                               {1, 0, 1, "Caf\x8E Sans"},  // Mac Roman é
                                                               {1, 0, 9, "Ana\x96s"},      // ñ
                                                               {3, 1, 1, Utf16Be("Other")},
                                                               {3, 0, 8, Utf16Be("Symbol Foundry")},
                                                               {1, 0, 15, "ignored"},
                                                               {3, 1, 23, Utf16Be("ignored")},
                                                               {3, 1, 20, Utf16Be("Sans-PS")},
                                                           }));
  EXPECT_EQ(font->GetValue("FontFamily"), "Caf\u00e9 Sans");
  EXPECT_EQ(font->GetValue("Designer"), "Ana\u00f1s");
  EXPECT_EQ(font->GetValue("Manufacturer"), "Symbol Foundry");
  EXPECT_EQ(font->GetValue("PostScriptFontName"), "Sans-PS");  // ID 20 shares the key of ID 6
  // Seven records give four values: the second ID 1 loses to the first, and IDs 15 and 23 are not
  // stored.
  EXPECT_EQ(font->Values.Count(), 4u);
}

TEST(OtfMeta, OtherSignaturesAndDamagedTables) {
  const std::string good = Font("true", {{3, 1, 1, Utf16Be("Family")}});
  EXPECT_EQ(test::LoadBlock<TOtfMeta>(good)->GetValue("FontFamily"), "Family");
  for (const std::string& bytes : {"ttcf" + good.substr(4), "wOFF" + good.substr(4), std::string("tr")}) {
    EXPECT_EQ(test::LoadBlock<TOtfMeta>(bytes)->Values.Count(), 0u);
  }
  EXPECT_EQ(test::LoadBlock<TOtfMeta>(Font("true", {}))->Values.Count(), 0u);
  // A table directory or naming table cut short raises the read error; a string past the end reads what is there.
  EXPECT_THROW(test::LoadBlock<TOtfMeta>(good.substr(0, 30)), EReadError);
  // The naming table starts at 48, so 60 bytes keep its 6-byte header and only half of the 12-byte
  // record.
  EXPECT_THROW(test::LoadBlock<TOtfMeta>(good.substr(0, 60)), EReadError);
  // Four bytes are two UTF-16 characters, so "Family" loses "ly".
  EXPECT_EQ(test::LoadBlock<TOtfMeta>(good.substr(0, good.size() - 4))->GetValue("FontFamily"), "Fami");
}

}  // namespace
}  // namespace qorv
