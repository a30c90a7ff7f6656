/*
 * Tests the INI reader and writer on byte strings in memory, and at the end on real files. Most
 * tests parse a text through FromText, read or change it, and compare either the values returned
 * or the exact bytes of SaveToBytes. Together they fix three rules: lookups ignore letter case and
 * take the first match, writes leave unrelated lines as they were, and the encoding found on
 * loading is the one used on saving unless SetEncoding changes it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Errors.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

using namespace std::string_literals;

TIniFile FromText(std::string_view text) {
  TIniFile ini;
  ini.LoadFromBytes(text);
  return ini;
}

// UTF-16LE of an ASCII text.
std::string Wide(std::string_view ascii) {
  // The result carries no byte order mark; callers that want one put FF FE in front. Adding a zero
  // byte is right for ASCII alone, so other characters have to be spelled out as bytes.
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(IniFile, ReadsWithWindowsProfileRules) {
  const TIniFile ini = FromText(
      "orphan=outside any section\n"
      "[Header]\n"
      "; batchmode=commented\n"
      "  BatchMode  =  move  \n"
      "batchmode=second\n"
      "quoted=\"a b\"\n"
      "single=' x '\n"
      "unmatched=\"a'\n"
      "lone=\"\n"
      "empty=\n"
      "no equals sign\n"
      "=no key\n"
      "[ other ]\n"
      "k=1\n"
      "[HEADER]\n"
      "batchmode=third\n"
      "late=from the repeated section\n");
  // The first occurrence wins, so "move" hides both "second" and "third", yet the repeated
  // [HEADER] still counts as part of the section: "late" is found there. Quotes are stripped only
  // as a matching pair, which is why the spaces inside ' x ' survive and a lone quote stays. A key
  // before any section or a line without an equals sign is not found, so the default comes back.
  const std::pair<const char*, const char*> cases[] = {
      {"batchmode", "move"},   {"BATCHMODE", "move"},        {"quoted", "a b"},
      {"single", " x "},       {"unmatched", "\"a'"},        {"lone", "\""},
      {"empty", ""},           {"late", "from the repeated section"},
      {"orphan", "default"},   {"no equals sign", "default"}, {"missing", "default"},
  };
  for (const auto& [key, value] : cases) EXPECT_EQ(ini.ReadString("header", key, "default"), value) << key;
  EXPECT_EQ(ini.ReadString("Other", "k", ""), "1");
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_FALSE(ini.SectionExists("methods"));
  // A name is listed once, in the spelling of its first occurrence, and the order is that of the
  // file. Comments, the line without an equals sign and the line without a key add nothing.
  EXPECT_EQ(ini.ReadSection("header"),
            (std::vector<std::string>{"BatchMode", "quoted", "single", "unmatched", "lone", "empty", "late"}));
  const auto values = ini.ReadSectionValues("header");
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"BatchMode", "move"}));
  EXPECT_EQ(values[1].second, "a b");
}

TEST(IniFile, TypedReads) {
  // A number must fill the whole value: "12abc" gives the default. Integers may be hexadecimal
  // with 0x or $, and $FFFFFFFF wraps to -1 in 32 bits, but decimal 2147483648 is out of range and
  // gives 7. Booleans take true, false or a valid integer, where nonzero means true. Floats are
  // decimal with a point, so 0x1F, inf and 1,5 all give 0.25.
  struct Case {
    const char* text;
    int integer;  // default 7
    int boolean;  // default -1 means "the default (true) was returned"
    double number;  // default 0.25
  } cases[] = {
      {"42", 42, 1, 42},
      {"-17", -17, 1, -17},
      {"+5", 5, 1, 5},
      {"0", 0, 0, 0},
      {"0x1F", 31, 1, 0.25},
      {"$ff", 255, 1, 0.25},
      {"$FFFFFFFF", -1, 1, 0.25},
      {"2147483647", 2147483647, 1, 2147483647.0},
      {"2147483648", 7, -1, 2147483648.0},
      {"-2147483648", -2147483647 - 1, 1, -2147483648.0},
      {"1.5", 7, -1, 1.5},
      {"-2.5e3", 7, -1, -2500},
      {"1,5", 7, -1, 0.25},
      {"TRUE", 7, 1, 0.25},
      {"false", 7, 0, 0.25},
      {"yes", 7, -1, 0.25},
      {"12abc", 7, -1, 0.25},
      {"inf", 7, -1, 0.25},
      {"", 7, -1, 0.25},
      {"0x", 7, -1, 0.25},
      {"--1", 7, -1, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TIniFile ini = FromText(std::string("[s]\nv=") + c.text + "\n");
    EXPECT_EQ(ini.ReadInteger("s", "v", 7), c.integer);
    EXPECT_EQ(ini.ReadBool("s", "v", true), c.boolean != 0);
    // Reading with the default true cannot tell a stored true from the default, so values that do
    // parse are read again with the default false.
    if (c.boolean >= 0) {
      EXPECT_EQ(ini.ReadBool("s", "v", false), c.boolean == 1);
    }
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "v", 0.25), c.number);
  }
}

TEST(IniFile, WritingKeepsTheRestOfTheFile) {
  TIniFile ini = FromText(
      "; settings\r\n"
      "[update]\r\n"
      "Has_Update = 0\r\n"
      "has_update=1\r\n"
      "; trailing comment\r\n"
      "\r\n"
      "[other]\r\n"
      "x=y");
  // The write changes the first matching line, keeps its spelling "Has_Update" and drops the
  // spaces around the equals sign; the duplicate below stays. New keys go after the last key of
  // the section, before its trailing comment, and a new section goes to the end after a blank
  // line. Added lines take the CRLF of the file, and so does "x=y", which had no line end.
  ini.WriteBool("UPDATE", "has_update", true);
  ini.WriteInteger("update", "currentversion", 4110000);
  ini.WriteFloat("update", "time", 45000.5);
  ini.WriteString("globalsettings", "location", "1");
  EXPECT_EQ(ini.SaveToBytes(),
            "; settings\r\n"
            "[update]\r\n"
            "Has_Update=1\r\n"
            "has_update=1\r\n"
            "currentversion=4110000\r\n"
            "time=45000.5\r\n"
            "; trailing comment\r\n"
            "\r\n"
            "[other]\r\n"
            "x=y\r\n"
            "\r\n"
            "[globalsettings]\r\n"
            "location=1\r\n");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("update", "time", 0), 45000.5);

  // With no loaded text to take line ends from, a plain line feed is used, and no blank line comes
  // before the first section.
  TIniFile fresh;
  fresh.WriteString("a", "k", "v");
  fresh.WriteString("b", "k", "w");
  EXPECT_EQ(fresh.SaveToBytes(), "[a]\nk=v\n\n[b]\nk=w\n");
}

TEST(IniFile, DeleteKeyAndEraseSectionRemoveEveryOccurrence) {
  TIniFile ini = FromText("[a]\nk=1\nj=2\nK=3\n[b]\nk=4\n[A]\nk=5\n; note of a\n[c]\nm=6\n");
  // Removes k=1 and K=3 and also k=5 under the repeated [A]. If that last one stayed, the next
  // read would return "5" instead of the default.
  ini.DeleteKey("a", "k");
  EXPECT_EQ(ini.ReadString("a", "k", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("b", "k", ""), "4");
  // Both [a] and [A] go, along with the comment line inside the second one.
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("a"));
  EXPECT_EQ(ini.SaveToBytes(), "[b]\nk=4\n[c]\nm=6\n");
}

TEST(IniFile, RefusesWritesThatWouldBreakLines) {
  TIniFile ini;
  // If written as they are, these would read back as something else: a line feed in a value starts
  // a new line that could be a section header, "a=b" would split at the wrong place, and a key
  // starting with "[" or ";" would turn into a header or a comment.
  const std::tuple<const char*, const char*, const char*> bad[] = {
      {"s", "k", "line\n[injected]"}, {"s", "k", "cr\r"}, {"s", "a=b", "v"}, {"s", "[k", "v"},
      {"s", ";k", "v"},               {"s", " ", "v"},    {"s]", "k", "v"}, {"", "k", "v"},
  };
  for (const auto& [section, key, value] : bad) EXPECT_THROW(ini.WriteString(section, key, value), Exception) << key;
  // A refused write must leave no trace, not even an empty header for the section it named.
  EXPECT_EQ(ini.SaveToBytes(), "");
}

TEST(IniFile, EncodingsAreSniffedAndKeptOnWrite) {
  // UTF-16 is recognised even without a byte order mark. In the surrogate case the literal is
  // split before the "a" because a hexadecimal escape would otherwise swallow that letter, and the
  // s suffix keeps the zero bytes that would end a plain C string.
  struct Case {
    std::string bytes;
    TIniEncoding encoding;
    const char* value;
  } cases[] = {
      {"[s]\nk=caf\xC3\xA9\n", TIniEncoding::Utf8, "caf\xC3\xA9"},
      {"\xEF\xBB\xBF[s]\nk=v\n", TIniEncoding::Utf8Bom, "v"},
      {"\xFF\xFE" + Wide("[s]\r\nk=v\r\n"), TIniEncoding::Utf16LeBom, "v"},
      {Wide("[s]\nk=v\n"), TIniEncoding::Utf16Le, "v"},
      // U+1F600 as a surrogate pair, then an unpaired high surrogate, then a lone low one.
      {"\xFF\xFE" + Wide("[s]\nk=") + "\x3D\xD8\x00\xDE\x3D\xD8" "a\0\x00\xDC"s + Wide("\n"),
       TIniEncoding::Utf16LeBom, "\xF0\x9F\x98\x80\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
      {"[s]\nk=\xFF\xFE\n", TIniEncoding::Utf8, "\xFF\xFE"},  // invalid UTF-8 is kept as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TIniFile ini = FromText(c.bytes);
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.ReadString("s", "k", ""), c.value);
    // Loading the saved bytes again shows that the encoding survives a save, including the absence
    // of a byte order mark.
    TIniFile again = FromText(ini.SaveToBytes());
    EXPECT_EQ(again.Encoding(), c.encoding);
    EXPECT_EQ(again.ReadString("s", "k", ""), c.value);
  }
  // An odd last byte of UTF-16 becomes U+FFFD rather than being lost silently.
  EXPECT_EQ(FromText("\xFF\xFE" + Wide("[s]\nk=v") + "x").ReadString("s", "k", ""), "v\xEF\xBF\xBD");

  // The byte FF is not valid UTF-8 and has no UTF-16 form, so converting turns it into U+FFFD,
  // stored as FD FF, while C3 A9 becomes E9 00.
  TIniFile forced = FromText("[s]\nk=\xC3\xA9\xFF\n");
  forced.SetEncoding(TIniEncoding::Utf16LeBom);
  EXPECT_EQ(forced.SaveToBytes(), "\xFF\xFE" + Wide("[s]\nk=") + "\xE9\x00\xFD\xFF"s + Wide("\n"));
}

TEST(IniFile, FileRoundTrip) {
  const auto dir = test::NewTempDir();
  const std::string path = (dir / "update").string();
  // A path with no file loads as an empty INI without an error, and UpdateFile then creates the
  // file.
  TIniFile missing(path);
  EXPECT_FALSE(missing.SectionExists("update"));
  missing.WriteString("update", "client", "0123abcd");
  missing.UpdateFile();
  EXPECT_EQ(test::ReadFileBytes(path), "[update]\nclient=0123abcd\n");

  test::WriteFileBytes(path, "\xFF\xFE" + Wide("[update]\r\nclient=x\r\n"));
  TIniFile wide(path);
  EXPECT_EQ(wide.ReadString("update", "client", ""), "x");
  // The added line must come out in UTF-16 with CRLF like the rest; mixing in single-byte text
  // would make the file unreadable.
  wide.WriteBool("update", "has_update", false);
  wide.UpdateFile();
  EXPECT_EQ(test::ReadFileBytes(path), "\xFF\xFE" + Wide("[update]\r\nclient=x\r\nhas_update=0\r\n"));

  EXPECT_THROW(TIniFile{dir.string()}, Exception);  // a folder is not a missing file
  EXPECT_FALSE(TIniFile((dir / "no" / "file").string()).SectionExists("x"));
}

}  // namespace
}  // namespace qorv
