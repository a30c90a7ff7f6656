/*
 * Tests the path of a translation from the bytes of a .mo file to the texts shown to the user.
 * ReadMoMessages walks the file, MoTranslations keys its messages by the identifiers of the
 * resource strings, and TLang::SetLanguage finds the file for a code in the "Lang" folder and puts
 * its texts in place for GetStatusText, ResStr and ResStrN. The reader is fed damaged files too,
 * built by patching a sound one. The current language is shared by the whole process, so tests
 * that switch it have to return to English.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "items/Lang.h"
#include "items/MoFile.h"
#include "base/ResourceStrings.h"
#include "platform/Stuff_AppFiles.h"
#include "support/MoFileWriter.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

using TPairs = test::TMoPairs;  // msgid (with "context\x04"), msgstr
using test::MoFile;
using test::PutU32;

// Message I's original (Table 12) or translation (Table 16) descriptor, little-endian files.
std::size_t Descriptor(const std::string& bytes, int table, std::uint32_t i) {
  // The header holds the start of the table of originals at byte 12 and that of the translations
  // at byte 16. An entry takes 8 bytes, the length and then the offset, so message 2 lies 16 bytes
  // after the start of its table.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + table;
  // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return (std::size_t{p[0]} | std::size_t{p[1]} << 8 | std::size_t{p[2]} << 16 | std::size_t{p[3]} << 24) + 8 * i;
}

// Collects the messages in the order they are read. The context is joined with "|" in place of the
// file's \x04, so that a test sees whether the reader split it off.
TPairs Messages(std::string_view bytes) {
  TPairs out;
  ReadMoMessages(bytes, [&](const TMoMessage& m) {
    std::string original(m.Original);
    if (m.HasContext) original = std::string(m.Context) + "|" + original;
    out.emplace_back(original, std::string(m.Translation));
  });
  return out;
}

// The plural entry needs explicit lengths because of its zero bytes: 4 + 1 + 5 = 10 and 5 + 1 + 7
// = 13. Without them the strings would end after the first form.
const TPairs kSample = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"lang.err_117\x04Invalid regular expression", "Ung\xC3\xBCltiger regul\xC3\xA4rer Ausdruck"},
    {"Invalid tag", "Ung\xC3\xBCltiges Tag"},
    {std::string("file\0files", 10), std::string("Datei\0Dateien", 13)},
};
// What reading kSample must give, in the same order. Other tests use an index here as the number
// of the message in the file, so both lists have to change together.
const TPairs kSampleRead = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"lang.err_117|Invalid regular expression", "Ung\xC3\xBCltiger regul\xC3\xA4rer Ausdruck"},
    {"Invalid tag", "Ung\xC3\xBCltiges Tag"},
    {"file", "Datei"},  // plural forms: the first of each
};

TEST(MoFile, ReadsBothByteOrders) {
  EXPECT_EQ(Messages(MoFile(kSample)), kSampleRead);
  // The same messages are written in the other byte order, which the reader has to detect by
  // itself.
  EXPECT_EQ(Messages(MoFile(kSample, true)), kSampleRead);
}

TEST(MoFile, RefusesWhatIsNoMoFile) {
  std::string revision2 = MoFile(kSample);
  // The revision is at byte 4, with the major part in its upper 16 bits. Major 2 is an unknown
  // layout and is refused; a changed minor part, as in minorRevision, must still be read.
  PutU32(revision2, 4, 2u << 16);
  std::string minorRevision = MoFile(kSample);
  PutU32(minorRevision, 4, 1);
  // The 27 zero bytes are one short of the 28-byte header, and the 100 equal bytes do not start
  // with the magic number.
  const std::string cases[] = {"", std::string(27, '\0'), std::string(100, '\x95'), revision2};
  // The callback fails the test, so a file must be refused before the first message is handed out.
  for (const auto& bytes : cases) EXPECT_FALSE(ReadMoMessages(bytes, [](const TMoMessage&) { FAIL(); }));
  EXPECT_EQ(Messages(minorRevision), kSampleRead);
}

TEST(MoFile, TruncatedFilesKeepTheirSoundMessages) {
  const std::string whole = MoFile(kSample);
  // Tries each possible cut, from the empty text to the whole file, so the end falls once at every
  // place in the header, the tables and the strings.
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const TPairs read = Messages(std::string_view(whole).substr(0, size));
    // Whatever loads is a message of the file as it was written, in order.
    std::size_t next = 0;
    // The index next only moves forward. A message that was altered, or that came before one
    // already matched, would push it to the end and fail the check.
    for (const auto& message : read) {
      while (next < kSampleRead.size() && kSampleRead[next] != message) ++next;
      ASSERT_LT(next, kSampleRead.size()) << "size " << size << ": " << message.first;
    }
  }
  // Cut within the last translation's zero byte: the strings are all there.
  EXPECT_EQ(Messages(std::string_view(whole).substr(0, whole.size() - 1)).size(), kSampleRead.size());
}

TEST(MoFile, OffsetsPastTheEndSkipOnlyTheirMessage) {
  const std::string sound = MoFile(kSample);
  // Says which number to overwrite: the table by its header position, the message, and the field
  // inside the entry, 0 for the length and 4 for the offset.
  struct Case {
    const char* what;
    int table;
    std::uint32_t message, field, value;
  } cases[] = {
      {"offset past the end", 12, 1, 4, 0xFFFFFF00},
      {"length past the end", 16, 1, 0, 0x7FFFFFFF},
      {"length + offset wraps in 32 bits", 12, 1, 0, 0xFFFFFFF0},
  };
  for (const auto& c : cases) {
    std::string bytes = sound;
    // With a length of 0xFFFFFFF0 and an offset of, say, 0x40, a 32-bit sum would wrap to 0x30 and
    // seem to lie inside the file, so the bounds check must not add the two in 32 bits.
    PutU32(bytes, Descriptor(bytes, c.table, c.message) + c.field, c.value);
    TPairs expected = kSampleRead;
    // Just the damaged message may go missing; the ones before and after it must still be read.
    expected.erase(expected.begin() + c.message);
    EXPECT_EQ(Messages(bytes), expected) << c.what;
  }

  // A count far beyond the tables stops where the tables leave the file.
  std::string hugeCount = sound;
  // The message count is at byte 8. An entry takes 8 bytes, so a file cannot hold more than its
  // size divided by 8, whatever the count claims.
  PutU32(hugeCount, 8, 0xFFFFFFFF);
  EXPECT_LE(Messages(hugeCount).size(), hugeCount.size() / 8);
  // Tables that start past the end hold nothing.
  std::string farTables = sound;
  // The first entry of a table at 0xFFFFFFF8 would end at exactly 2^32, which wraps to 0 in 32
  // bits.
  PutU32(farTables, 12, 0xFFFFFFF8);
  EXPECT_TRUE(Messages(farTables).empty());
}

TEST(MoFile, TranslationsAreKeyedByIdentifier) {
  const std::string bytes = MoFile({
      {"", "header"},
      {"lang.err_117\x04Invalid regular expression", "Regex!"},
      {"Invalid tag", "Tag!"},                    // no context: found by its English text
      {"May", "Mai"},                             // two texts share this English
      {"lang.month_05_short\x04May", "Mai."},     // a context wins, also over an earlier match
      {"lang.err_118\x04Pattern not found", ""},  // untranslated
      {"nobody.declares_this\x04X", "Y"},
      {"No text has this English", "Z"},
  });
  // The header, the empty translation, the undeclared identifier and the unknown English text
  // leave no entry. An absent entry means that the built-in English text stays.
  const std::map<std::string, std::string, std::less<>> expected = {
      {"lang.err_116", "Tag!"},
      {"lang.err_117", "Regex!"},
      {"lang.month_05_long", "Mai"},
      {"lang.month_05_short", "Mai."},
  };
  EXPECT_EQ(MoTranslations(bytes), expected);
}

TEST(MoFile, SharedStringsNeverMultiplyBeyondTheFileSize) {
  // Every message points at one long translation.
  TPairs pairs;
  // Fourteen declared identifiers, each at first with a one-letter translation. Once they all
  // point at the long text, copying it for each would take 14 * 4000 = 56000 bytes, while the file
  // holds those 4000 bytes once.
  for (int code : {100, 101, 104, 105, 107, 108, 109, 114, 115, 116, 117, 118, 119, 120})
    pairs.emplace_back("lang.err_" + std::to_string(code) + "\x04x", "t");
  pairs.emplace_back("long", std::string(4000, 'L'));
  std::string bytes = MoFile(pairs);
  // The last message is the long one itself; the loop leaves its entry alone.
  const std::size_t last = pairs.size() - 1;
  for (std::uint32_t i = 0; i < last; ++i) {
    PutU32(bytes, Descriptor(bytes, 16, i), 4000);
    // The long translation is taken to be the last string in the file: 4000 letters and a zero
    // byte, so it begins 4001 bytes before the end.
    PutU32(bytes, Descriptor(bytes, 16, i) + 4, static_cast<std::uint32_t>(bytes.size() - 4001));
  }
  std::size_t kept = 0;
  for (const auto& entry : MoTranslations(bytes)) kept += entry.second.size();
  // Dropping all translations would also stay under the limit, so at least one has to be kept.
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, bytes.size());
}

// Each test gets a program folder of its own with a "Lang" folder in it, and starts from English.
class LangTest : public testing::Test {
 protected:
  void SetUp() override {
    exeFolder_ = test::NewTempDir("exe");
    // The override must be in place before a test sets a language, since the language files are
    // looked up under the program folder.
    appfiles::testing::ResetAppFolders(exeFolder_.string() + "/");
    langFolder_ = exeFolder_ / "Lang";
    std::filesystem::create_directories(langFolder_);
  }
  void TearDown() override {
    // The language outlives the test object. Left switched, it would change the texts that later
    // tests expect in English.
    TLang::SetLanguage("");
    appfiles::testing::ResetAppFolders("");
  }
  // The relative name may contain a folder, as in "sys/de.mo", so the parent is created first.
  void WriteMo(const std::string& relative, const TPairs& pairs) {
    std::filesystem::create_directories((langFolder_ / relative).parent_path());
    test::WriteFileBytes(langFolder_ / relative, MoFile(pairs));
  }

  std::filesystem::path exeFolder_, langFolder_;
};

// The console never switches the language: the texts are English from the start.
TEST(StatusTexts, English) {
  EXPECT_EQ(GetStatusText(100), "OK");
  EXPECT_EQ(GetStatusText(102), "<>:\"/\\|*? is not supported in filenames");
  EXPECT_EQ(GetStatusText(109), "Possibility of multiple files with the same name");
  EXPECT_EQ(GetStatusText(130), "OK, collision rule applied");
  EXPECT_EQ(GetStatusText(131), "Changed since the batch");
  EXPECT_EQ(GetStatusText(132), "Changed since it was added");
  // Codes inside the range that have no text give an empty string, as do the codes outside it
  // below; 99 and 133 lie just past its two ends.
  for (int code : {103, 106, 110, 111, 112, 113, 121, 126}) EXPECT_EQ(GetStatusText(code), "") << code;
  for (int code : {99, 133, 0, -1, 1 << 30}) EXPECT_EQ(GetStatusText(code), "") << code;
}

TEST_F(LangTest, DefaultLanguage) {
  // Only the empty code and exactly "en" count as the default; the comparison respects letter
  // case. "de" has no file in this test, yet it still becomes the current language.
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"en", true}, {"en-us", false}, {"EN", false}, {"de", false}};
  for (const auto& [code, isDefault] : cases) {
    TLang::SetLanguage(code);
    EXPECT_EQ(CurrentLanguage(), code);
    EXPECT_EQ(TLang::IsDefaultLanguage(), isDefault) << code;
  }
}

TEST_F(LangTest, SwitchingLanguagesTranslatesAndRestores) {
  // The literal is split after \x04 before "Copy" because C is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  WriteMo("de.mo", {{"lang.err_117\x04Invalid regular expression", "Regex ung\xC3\xBCltig"},
                    {"Invalid tag", "Tag ung\xC3\xBCltig"},
                    {"lang.err_102\x04is not supported in filenames", "sind in Dateinamen nicht erlaubt"},
                    {"lang.txtbatchmodecopy\x04" "Copy", "Kopieren"}});
  TLang::SetLanguage("de");
  EXPECT_EQ(GetStatusText(117), "Regex ung\xC3\xBCltig");
  EXPECT_EQ(GetStatusText(116), "Tag ung\xC3\xBCltig");
  // The forbidden characters are put in front by the program; only the words after them come from
  // the file.
  EXPECT_EQ(GetStatusText(102), std::string(InvalidFileNameChars) + " sind in Dateinamen nicht erlaubt");
  // The file has no entry for this text, so it stays English although the language has changed.
  EXPECT_EQ(GetStatusText(118), "Pattern not found");
  EXPECT_EQ(ResStr(*FindResourceString("lang.txtbatchmodecopy")), "Kopieren");

  TLang::SetLanguage("en");  // no en.mo: back to the built-in texts
  EXPECT_EQ(GetStatusText(117), "Invalid regular expression");
  EXPECT_EQ(ResStr(*FindResourceString("lang.txtbatchmodecopy")), "Copy");
}

// Built before the tests run, so that the language files below can reach it by its identifier or
// by its English text.
const TResourceString rsTestItems("test.lang.items", "%d item", "%d items");

// A plural message keeps every form, and the header's rule picks among them; the next language brings its own rule.
TEST_F(LangTest, PluralFormsFollowTheFilesRule) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes between the plural forms; as plain literals the strings
  // would end at the first one.
  WriteMo("pl.mo", {{"", "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                         "n%100>=20) ? 1 : 2);\n"},
                    {"test.lang.items\x04%d item\0%d items"s, "%d element\0%d elementy\0%d element\xC3\xB3w"s}});
  WriteMo("de.mo", {{"", "Plural-Forms: nplurals=2; plural=(n != 1);\n"},
                    {"%d item\0%d items"s, "%d Element\0%d Elemente"s}});  // found by its English
  TLang::SetLanguage("pl");
  // Without a number the first form is used.
  EXPECT_EQ(ResStr(rsTestItems), "%d element");
  EXPECT_EQ(ResStrN(rsTestItems, 1), "%d element");
  // For 22 the last digit is 2 and 22 % 100 is at least 20, so the rule picks form 1. For 12 the
  // last digit is also 2, but 12 is neither below 10 nor at least 20, so it picks form 2.
  EXPECT_EQ(ResStrN(rsTestItems, 22), "%d elementy");
  EXPECT_EQ(ResStrN(rsTestItems, 12), "%d element\xC3\xB3w");
  TLang::SetLanguage("de");
  EXPECT_EQ(ResStrN(rsTestItems, 1), "%d Element");
  EXPECT_EQ(ResStrN(rsTestItems, 12), "%d Elemente");
  TLang::SetLanguage("en");
  EXPECT_EQ(ResStrN(rsTestItems, 1), "%d item");
  // The built-in English texts use the singular for 1 alone, so 0 takes the plural.
  EXPECT_EQ(ResStrN(rsTestItems, 0), "%d items");
}

TEST_F(LangTest, RegionCodesFindFilesOfAnyLetterCase) {
  WriteMo("pt_BR.mo", {{"OK", "Certo"}});
  // The code has a hyphen and small letters, the file name an underscore and capitals; both
  // differences must be bridged.
  TLang::SetLanguage("pt-br");
  EXPECT_EQ(GetStatusText(100), "Certo");
}

TEST_F(LangTest, BrokenFilesLeaveEnglish) {
  test::WriteFileBytes(langFolder_ / "de.mo", "not a translation file at all");
  std::string truncated = MoFile({{"OK", "Gut"}, {"Invalid tag", "Tag ung\xC3\xBCltig"}});
  // The last translation takes 13 bytes and a zero byte. Cutting 12 leaves its first 2 letters, so
  // its entry now reaches past the end of the file and has to be skipped.
  truncated.resize(truncated.size() - 12);  // the second translation is cut off
  test::WriteFileBytes(langFolder_ / "fr.mo", truncated);

  TLang::SetLanguage("de");
  EXPECT_EQ(GetStatusText(100), "OK");
  TLang::SetLanguage("fr");
  // The first message is intact, so a damaged file still gives what can be read from it.
  EXPECT_EQ(GetStatusText(100), "Gut");
  EXPECT_EQ(GetStatusText(116), "Invalid tag");
}

TEST_F(LangTest, TranslatedDayAndMonthNames) {
  WriteMo("de.mo", {{"lang.month_05_long\x04May", "Mai"}, {"lang.day_long_7\x04Sunday", "Sonntag"},
                    {"lang.day_short_1\x04Mon", "Mo"}});
  TLang::SetLanguage("de");
  const TFormatSettings& locale = FormatSettings();
  // Has to be fetched after the language is set, since it combines the locale's settings with the
  // current translation.
  const TFormatSettings names = TranslatedFormatSettings();
  // The array counts from 0 and the identifiers from 1, so month_05 is at index 4.
  EXPECT_EQ(names.LongMonthNames[4], "Mai");
  EXPECT_EQ(names.LongDayNames[0], "Sonntag");  // the settings count from Sunday
  // The identifiers count days from Monday as 1 to Sunday as 7. Day 7 therefore goes to index 0,
  // and day 1 stays at index 1.
  EXPECT_EQ(names.ShortDayNames[1], "Mo");
  // What the translation does not give stays as the locale has it.
  EXPECT_EQ(names.ShortMonthNames[4], locale.ShortMonthNames[4]);
  EXPECT_EQ(names.LongDayNames[1], locale.LongDayNames[1]);
  EXPECT_EQ(names.DecimalSeparator, locale.DecimalSeparator);

  TLang::SetLanguage("en");
  EXPECT_EQ(TranslatedFormatSettings().LongMonthNames[4], locale.LongMonthNames[4]);
}

TEST_F(LangTest, AvailableLanguages) {
  WriteMo("de.mo", {});
  WriteMo("pt_BR.mo", {});
  WriteMo("xx.mo", {});
  test::WriteFileBytes(langFolder_ / "lclstrconsts.de.mo", "");
  test::WriteFileBytes(langFolder_ / "fr.po", "");
  // "xx" is left out because it has no known name, and so are the file with a prefix before its
  // code and the .po file. The codes come back in small letters with a hyphen.
  const std::vector<TLanguage> expected = {{"de", "German"}, {"pt-br", "Portuguese (Brazil)"}};
  EXPECT_EQ(TLang::GetAvailableLanguages(), expected);

  WriteMo("sys/de.mo", {});
  WriteMo("sys/ES_mx.mo", {});
  // Files in a subfolder are listed as well. A language found in both places appears twice, and
  // the whole list is ordered by name, not by folder or code.
  const std::vector<TLanguage> withSub = {
      {"de", "German"}, {"de", "German"}, {"pt-br", "Portuguese (Brazil)"}, {"es-mx", "Spanish (Mexico)"}};
  EXPECT_EQ(TLang::GetAvailableLanguages(), withSub);

  std::filesystem::remove_all(langFolder_);
  // A missing folder gives an empty list, not an exception.
  EXPECT_TRUE(TLang::GetAvailableLanguages().empty());
}

// People look for their own language: a file names it in that language; one that does not, or cannot be read,
// is listed by its English name.
TEST_F(LangTest, EachLanguageInItsOwnName) {
  // The literal is split before "English" because E is a hexadecimal digit and would be taken into
  // the \x04 escape.
  WriteMo("de.mo", {{"lang.languagename\x04" "English", "Deutsch"}, {"lang.day_long_7\x04Sunday", "Sonntag"}});
  WriteMo("nb.mo", {{"lang.languagename\x04" "English", "norsk bokm\xC3\xA5l"}});
  WriteMo("fr.mo", {{"lang.day_long_7\x04Sunday", "dimanche"}});
  test::WriteFileBytes(langFolder_ / "it.mo", "not a translation");
  // The order follows the names shown, so a language's own name also decides its place in the
  // list.
  const std::vector<TLanguage> expected = {
      {"de", "Deutsch"}, {"fr", "French"}, {"it", "Italian"}, {"nb", "norsk bokm\xC3\xA5l"}};
  EXPECT_EQ(TLang::GetAvailableLanguages(), expected);
}

TEST(LanguageNames, TheFullTable) {
  const auto names = LanguageNames();
  EXPECT_EQ(names.size(), 285u);
  // Gives the name of the first entry with this code, or an empty view when there is none, so a
  // lost entry fails the comparison.
  auto nameOf = [&](std::string_view code) {
    for (const auto& entry : names)
      if (entry.Code == code) return entry.Name;
    return std::string_view();
  };
  EXPECT_EQ(nameOf("aa"), "Afar");
  EXPECT_EQ(nameOf("om"), "(Afan)/Oromoor/Oriya");
  EXPECT_EQ(nameOf("nb-no"), "Norwegian (Bokmal)");
  EXPECT_EQ(nameOf("us"), "English");
  EXPECT_EQ(nameOf("zu"), "Zulu");
}

TEST(LanguageNames, CompareIgnoresLetterCaseOfNames) {
  // Equal names give 0 even though the codes differ; the codes play no part in the order.
  EXPECT_EQ(TLang::CompareLanguages({"a", "german"}, {"b", "German"}), 0);
  // By plain byte values "Basque" would come first, since capitals sort before small letters.
  EXPECT_LT(TLang::CompareLanguages({"z", "arabic"}, {"a", "Basque"}), 0);
}

}  // namespace
}  // namespace qorv
