/*
 * Loads the translation file of a language code and keeps everything that depends on the chosen
 * language in step with it. TLang::SetLanguage replaces the translations and their plural rule,
 * the set of translated identifiers, the current code and the status texts, in that dependent
 * order; GetStatusText and TranslatedFormatSettings then read this shared state. The state sits in
 * function-local statics, each created at its first use. GetLanguages lists the translation files
 * of the same folder under the languages' own names and keeps that list for later calls.
 */
#include "items/Lang.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <set>

#include "base/Errors.h"
#include "base/MergeSort.h"
#include "items/MoFile.h"
#include "base/Paths.h"
#include "base/StatusCodes.h"
#include "platform/Stuff_AppFiles.h"
#include "items/FolderListing.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"

namespace qorv {

// Each entry pairs an identifier, which a translation file may give a text, with the English text.
// Monday comes first here, which TranslatedFormatSettings has to convert.
const TResourceString rsDayLong[7] = {
    {"lang.day_long_1", "Monday"}, {"lang.day_long_2", "Tuesday"}, {"lang.day_long_3", "Wednesday"},
    {"lang.day_long_4", "Thursday"}, {"lang.day_long_5", "Friday"}, {"lang.day_long_6", "Saturday"},
    {"lang.day_long_7", "Sunday"},
};
const TResourceString rsDayShort[7] = {
    {"lang.day_short_1", "Mon"}, {"lang.day_short_2", "Tue"}, {"lang.day_short_3", "Wed"}, {"lang.day_short_4", "Thu"},
    {"lang.day_short_5", "Fri"}, {"lang.day_short_6", "Sat"}, {"lang.day_short_7", "Sun"},
};
// Index 0 is January, the same order as the month names in the format settings, so these need no
// shift.
const TResourceString rsMonthLong[12] = {
    {"lang.month_01_long", "January"}, {"lang.month_02_long", "February"}, {"lang.month_03_long", "March"},
    {"lang.month_04_long", "April"}, {"lang.month_05_long", "May"}, {"lang.month_06_long", "June"},
    {"lang.month_07_long", "July"}, {"lang.month_08_long", "August"}, {"lang.month_09_long", "September"},
    {"lang.month_10_long", "October"}, {"lang.month_11_long", "November"}, {"lang.month_12_long", "December"},
};
const TResourceString rsMonthShort[12] = {
    {"lang.month_01_short", "Jan"}, {"lang.month_02_short", "Feb"}, {"lang.month_03_short", "Mar"},
    {"lang.month_04_short", "Apr"}, {"lang.month_05_short", "May"}, {"lang.month_06_short", "Jun"},
    {"lang.month_07_short", "Jul"}, {"lang.month_08_short", "Aug"}, {"lang.month_09_short", "Sep"},
    {"lang.month_10_short", "Oct"}, {"lang.month_11_short", "Nov"}, {"lang.month_12_short", "Dec"},
};

namespace {

// Codes are in lower case with a hyphen before the region, the form that GetAvailableLanguages
// makes of a file name. A new row must go in at its sorted place and the array size must grow with
// it.
constexpr std::array<TLanguageName, 285> kLanguageNames = {{
    {"aa", "Afar"}, {"ab", "Abkhazian"}, {"ae", "Avestan"}, {"af", "Afrikaans"}, {"ak", "Akan"}, {"am", "Amharic"},
    {"an", "Aragonese"}, {"ar", "Arabic"}, {"ar-ae", "Arabic (U.A.E.)"}, {"ar-bh", "Arabic (Bahrain)"},
    {"ar-dz", "Arabic (Algeria)"}, {"ar-eg", "Arabic (Egypt)"}, {"ar-iq", "Arabic (Iraq)"},
    {"ar-jo", "Arabic (Jordan)"}, {"ar-kw", "Arabic (Kuwait)"}, {"ar-lb", "Arabic (Lebanon)"},
    {"ar-ly", "Arabic (Libya)"}, {"ar-ma", "Arabic (Morocco)"}, {"ar-om", "Arabic (Oman)"}, {"ar-qa", "Arabic (Qatar)"},
    {"ar-sa", "Arabic (Saudi Arabia)"}, {"ar-sy", "Arabic (Syria)"}, {"ar-tn", "Arabic (Tunisia)"},
    {"ar-ye", "Arabic (Yemen)"}, {"as", "Assamese"}, {"av", "Avaric"}, {"ay", "Aymara"}, {"az", "Azeri"},
    {"ba", "Bashkir"}, {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"bh", "Bihari"}, {"bi", "Bislama"},
    {"bm", "Bambara"}, {"bn", "Bengali"}, {"bo", "Tibetan"}, {"br", "Breton"}, {"bs", "Bosnian"}, {"ca", "Catalan"},
    {"ce", "Chechen"}, {"ch", "Chamorro"}, {"co", "Corsican"}, {"cr", "Cree"}, {"cs", "Czech"},
    {"cu", "Church Slavonic"}, {"cv", "Chuvash"}, {"cy", "Welsh"}, {"da", "Danish"}, {"de", "German"},
    {"de-at", "German (Austria)"}, {"de-ch", "German (Switzerland)"}, {"de-de", "German (Germany)"},
    {"de-li", "German (Liechtenstein)"}, {"de-lu", "German (Luxembourg)"}, {"div", "Divehi"}, {"dv", "Divehi"},
    {"dz", "Bhutani"}, {"ee", "Ewe"}, {"el", "Greek"}, {"en", "English"}, {"en-au", "English (Australia)"},
    {"en-bz", "English (Belize)"}, {"en-ca", "English (Canada)"}, {"en-cb", "English (Caribbean)"},
    {"en-gb", "English (United Kingdom)"}, {"en-ie", "English (Ireland)"}, {"en-jm", "English (Jamaica)"},
    {"en-nz", "English (New Zealand)"}, {"en-ph", "English (Philippines)"}, {"en-tt", "English (Trinidad and Tobago)"},
    {"en-us", "English (United States)"}, {"en-za", "English (South Africa)"}, {"en-zw", "English (Zimbabwe)"},
    {"eo", "Esperanto"}, {"es", "Spanish"}, {"es-ar", "Spanish (Argentina)"}, {"es-bo", "Spanish (Bolivia)"},
    {"es-cl", "Spanish (Chile)"}, {"es-co", "Spanish (Colombia)"}, {"es-cr", "Spanish (Costa Rica)"},
    {"es-do", "Spanish (Dominican Republic)"}, {"es-ec", "Spanish (Ecuador)"}, {"es-es", "Spanish (Spain)"},
    {"es-gt", "Spanish (Guatemala)"}, {"es-hn", "Spanish (Honduras)"}, {"es-mx", "Spanish (Mexico)"},
    {"es-ni", "Spanish (Nicaragua)"}, {"es-pa", "Spanish (Panama)"}, {"es-pe", "Spanish (Peru)"},
    {"es-pr", "Spanish (Puerto Rico)"}, {"es-py", "Spanish (Paraguay)"}, {"es-sv", "Spanish (El Salvador)"},
    {"es-us", "Spanish (United States)"}, {"es-uy", "Spanish (Uruguay)"}, {"es-ve", "Spanish (Venezuela)"},
    {"et", "Estonian"}, {"eu", "Basque"}, {"fa", "Farsi"}, {"ff", "Fulah"}, {"fi", "Finnish"}, {"fj", "Fiji"},
    {"fo", "Faroese"}, {"fr", "French"}, {"fr-be", "French (Belgium)"}, {"fr-ca", "French (Canada)"},
    {"fr-ch", "French (Switzerland)"}, {"fr-fr", "French (France)"}, {"fr-lu", "French (Luxembourg)"},
    {"fr-mc", "French (Monaco)"}, {"fy", "Frisian"}, {"ga", "Irish"}, {"gd", "Gaelic"}, {"gl", "Galician"},
    {"gn", "Guarani"}, {"gu", "Gujarati"}, {"gv", "Manx"}, {"ha", "Hausa"}, {"he", "Hebrew"}, {"hi", "Hindi"},
    {"ho", "Hiri Motu"}, {"hr", "Croatian"}, {"hr-ba", "Croatian (Bosnia and Herzegovina)"},
    {"hr-hr", "Croatian (Croatia)"}, {"ht", "Haitian"}, {"hu", "Hungarian"}, {"hy", "Armenian"}, {"hz", "Herero"},
    {"ia", "Interlingua"}, {"id", "Indonesian"}, {"ie", "Interlingue"}, {"ig", "Igbo"}, {"ii", "Sichuan Yi"},
    {"ik", "Inupiak"}, {"in", "Indonesian"}, {"io", "Ido"}, {"is", "Icelandic"}, {"it", "Italian"},
    {"it-ch", "Italian (Switzerland)"}, {"it-it", "Italian (Italy)"}, {"iu", "Inuktitut"}, {"iw", "Hebrew"},
    {"ja", "Japanese"}, {"ji", "Yiddish"}, {"jv", "Javanese"}, {"jw", "Javanese"}, {"ka", "Georgian"}, {"kg", "Kongo"},
    {"ki", "Kikuyu"}, {"kj", "Kuanyama"}, {"kk", "Kazakh"}, {"kl", "Greenlandic"}, {"km", "Cambodian"},
    {"kn", "Kannada"}, {"ko", "Korean"}, {"kok", "Konkani"}, {"kr", "Kanuri"}, {"ks", "Kashmiri"}, {"ku", "Kurdish"},
    {"kv", "Komi"}, {"kw", "Cornish"}, {"ky", "Kirghiz"}, {"kz", "Kyrgyz"}, {"la", "Latin"}, {"lb", "Luxembourgish"},
    {"lg", "Ganda"}, {"li", "Limburgan"}, {"ln", "Lingala"}, {"lo", "Laothian"}, {"ls", "Slovenian"},
    {"lt", "Lithuanian"}, {"lu", "Luba-Katanga"}, {"lv", "Latvian"}, {"mg", "Malagasy"}, {"mh", "Marshallese"},
    {"mi", "Maori"}, {"mk", "FYRO Macedonian"}, {"ml", "Malayalam"}, {"mn", "Mongolian"}, {"mo", "Moldavian"},
    {"mr", "Marathi"}, {"ms", "Malay"}, {"ms-bn", "Malay (Brunei Darussalam)"}, {"ms-my", "Malay (Malaysia)"},
    {"mt", "Maltese"}, {"my", "Burmese"}, {"na", "Nauru"}, {"nb", "Norwegian (Bokmal)"},
    {"nb-no", "Norwegian (Bokmal)"}, {"nd", "North Ndebele"}, {"ne", "Nepali (India)"}, {"ng", "Ndonga"},
    {"nl", "Dutch"}, {"nl-be", "Dutch (Belgium)"}, {"nl-nl", "Dutch (Netherlands)"}, {"nn", "Norwegian (Nynorsk)"},
    {"no", "Norwegian"}, {"nr", "South Ndebele"}, {"ns", "Northern Sotho"}, {"nv", "Navajo"}, {"ny", "Chichewa"},
    {"oc", "Occitan"}, {"oj", "Ojibwa"}, {"om", "(Afan)/Oromoor/Oriya"}, {"or", "Oriya"}, {"os", "Ossetian"},
    {"pa", "Punjabi"}, {"pi", "Pali"}, {"pl", "Polish"}, {"ps", "Pashto/Pushto"}, {"pt", "Portuguese"},
    {"pt-br", "Portuguese (Brazil)"}, {"pt-pt", "Portuguese (Portugal)"}, {"qu", "Quechua"},
    {"qu-bo", "Quechua (Bolivia)"}, {"qu-ec", "Quechua (Ecuador)"}, {"qu-pe", "Quechua (Peru)"},
    {"rm", "Rhaeto-Romanic"}, {"rn", "Kirundi"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"rw", "Kinyarwanda"},
    {"sa", "Sanskrit"}, {"sb", "Sorbian"}, {"sc", "Sardinian"}, {"sd", "Sindhi"}, {"se", "Sami"},
    {"se-fi", "Sami (Finland)"}, {"se-no", "Sami (Norway)"}, {"se-se", "Sami (Sweden)"}, {"sg", "Sangro"},
    {"sh", "Serbo-Croatian"}, {"si", "Singhalese"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"sm", "Samoan"},
    {"sn", "Shona"}, {"so", "Somali"}, {"sq", "Albanian"}, {"sr", "Serbian"},
    {"sr-ba", "Serbian (Bosnia and Herzegovina)"}, {"sr-sp", "Serbian (Serbia and Montenegro)"}, {"ss", "Siswati"},
    {"st", "Sesotho"}, {"su", "Sundanese"}, {"sv", "Swedish"}, {"sv-fi", "Swedish (Finland)"},
    {"sv-se", "Swedish (Sweden)"}, {"sw", "Swahili"}, {"sx", "Sutu"}, {"syr", "Syriac"}, {"ta", "Tamil"},
    {"te", "Telugu"}, {"tg", "Tajik"}, {"th", "Thai"}, {"ti", "Tigrinya"}, {"tk", "Turkmen"}, {"tl", "Tagalog"},
    {"tn", "Tswana"}, {"to", "Tonga"}, {"tr", "Turkish"}, {"ts", "Tsonga"}, {"tt", "Tatar"}, {"tw", "Twi"},
    {"ty", "Tahitian"}, {"ug", "Uighur"}, {"uk", "Ukrainian"}, {"ur", "Urdu"}, {"us", "English"}, {"uz", "Uzbek"},
    {"ve", "Venda"}, {"vi", "Vietnamese"}, {"vo", "Volapuk"}, {"wa", "Walloon"}, {"wo", "Wolof"}, {"xh", "Xhosa"},
    {"yi", "Yiddish"}, {"yo", "Yoruba"}, {"za", "Zhuang"}, {"zh", "Chinese"}, {"zh-cn", "Chinese (China)"},
    {"zh-hk", "Chinese (Hong Kong SAR)"}, {"zh-mo", "Chinese (Macau SAR)"}, {"zh-sg", "Chinese (Singapore)"},
    {"zh-tw", "Chinese (Traditional)"}, {"zu", "Zulu"},
}};
// LanguageName searches by halving and would miss entries in an unsorted table. The check also
// catches a size that is too large: the unfilled rows at the end would have empty codes, which
// sort before "zu".
static_assert(std::is_sorted(kLanguageNames.begin(), kLanguageNames.end(),
                             [](const TLanguageName& a, const TLanguageName& b) { return a.Code < b.Code; }));

// A translation file is a few dozen kilobytes; anything far larger is not one.
constexpr std::size_t kMaxMoFileBytes = 16 * 1024 * 1024;

// Each translation names its language in that language, so that people find their own in the list.
const TResourceString rsOwnLanguageName("lang.languagename", "English");

// The translations of File, and its plural rule into Plural when given; an unreadable file gives none, as if it
// were not there.
std::map<std::string, std::string, std::less<>> ReadTranslations(const std::string& file,
                                                                  TPluralRule* plural = nullptr) {
  // Only Exception is taken as an unreadable file; other exception types pass through to the
  // caller.
  try {
    const std::string bytes = ReadWholeFile(file, kMaxMoFileBytes);
    if (plural) *plural = MoPluralRule(bytes);
    return MoTranslations(bytes);
  } catch (const Exception&) {
    return {};
  }
}

using TStatusTable = std::array<std::string, kStatusLast - kStatusFirst + 1>;

// Builds the table from the texts of the language in force at the time of the call, so it has to
// be built again after each switch. A code's slot is its distance from kStatusFirst, and a code in
// the range that has no row keeps an empty text.
TStatusTable BuildStatusTexts() {
  TStatusTable table;
  for (const TStatusRow& row : StatusRows()) {
    std::string text = ResStr(row.Text);
    // The characters themselves are put in front here, outside the translatable text, so a
    // translation need not repeat them.
    if (row.Code == kStatusInvalidChar) text = std::string(InvalidFileNameChars) + " " + text;
    table[static_cast<std::size_t>(row.Code - kStatusFirst)] = std::move(text);
  }
  return table;
}

// English until the first language switch, so that the console needs no call.
TStatusTable& StatusTexts() {
  // The initialiser runs once, at the first call; later changes come from the assignment in
  // RefreshErrorTexts, through the returned reference.
  static TStatusTable table = BuildStatusTexts();
  return table;
}

// Empty until the first SetLanguage, which IsDefaultLanguage counts as English.
std::string& CurrentLanguageCode() {
  static std::string code;
  return code;
}

// The identifiers that the loaded translation file gives a text.
std::set<std::string, std::less<>>& TranslatedIds() {
  static std::set<std::string, std::less<>> ids;
  return ids;
}

// lower_bound gives the first code that is not smaller, which need not be the one asked for: "xx"
// lands on "yi". Hence the comparison afterwards; an unknown code gives an empty name.
std::string_view LanguageName(std::string_view code) {
  auto it = std::lower_bound(kLanguageNames.begin(), kLanguageNames.end(), code,
                             [](const TLanguageName& entry, std::string_view c) { return entry.Code < c; });
  return it != kLanguageNames.end() && it->Code == code ? it->Name : std::string_view();
}

// Code's translation file in Folder. Translation files named on other systems may differ in letter case
// ("pt_BR.mo" for pt-br), so a name that matches without regard to letter case will do.
std::string FindTranslationFile(const std::string& folder, const std::string& code) {
  // File names use an underscore where codes use a hyphen: "pt-br" is looked for as "pt_br.mo".
  std::string name = code + ".mo";
  std::replace(name.begin(), name.end(), '-', '_');
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exact = fs::path(folder) / name;
  // The exact name is tried first, which saves reading the folder and gives it precedence over a
  // name in other letter case.
  if (fs::is_regular_file(exact, ec)) return exact.string();
  // The error_code forms keep a missing or unreadable folder from throwing; the loop then ends and
  // the result is empty, the same as for no file.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameTextAscii(it->path().filename().string(), name) && it->is_regular_file(ec)) return it->path().string();
  }
  return {};
}

// Changes target only when the loaded file has a text for it. Without this test a missing
// translation would put the English name over the one that the format settings already hold.
void UseTranslatedName(std::string& target, const TResourceString& text) {
  if (TranslatedIds().count(text.Id())) target = ResStr(text);
}

}  // namespace

std::string GetStatusText(int code) {
  // The table is indexed without a check of its own, so a code outside the range has to be turned
  // away here.
  if (code < kStatusFirst || code > kStatusLast) return {};
  return StatusTexts()[static_cast<std::size_t>(code - kStatusFirst)];
}

std::string CurrentLanguage() { return CurrentLanguageCode(); }

TFormatSettings TranslatedFormatSettings() {
  // Works on its own copy, so the shared format settings stay as they are.
  TFormatSettings settings = FormatSettings();
  for (std::size_t i = 0; i < 12; ++i) {
    UseTranslatedName(settings.LongMonthNames[i], rsMonthLong[i]);
    UseTranslatedName(settings.ShortMonthNames[i], rsMonthShort[i]);
  }
  // The settings count from Sunday, the texts from Monday.
  for (std::size_t i = 0; i < 7; ++i) {
    // Monday, i = 0, goes to slot 1 and Saturday, i = 5, to slot 6; Sunday, i = 6, wraps round to
    // slot 0.
    UseTranslatedName(settings.LongDayNames[(i + 1) % 7], rsDayLong[i]);
    UseTranslatedName(settings.ShortDayNames[(i + 1) % 7], rsDayShort[i]);
  }
  return settings;
}

std::span<const TLanguageName> LanguageNames() { return kLanguageNames; }

// A code without a translation file is no error: the translations and the plural rule stay as
// constructed, which drops the previous language's texts, and the code is still recorded as
// current.
void TLang::SetLanguage(const std::string& code) {
  std::map<std::string, std::string, std::less<>> translations;
  TPluralRule plural;
  if (const std::string file = FindTranslationFile(GetAppFilePath(TAppFileKind::LangFolder), code); !file.empty())
    translations = ReadTranslations(file, &plural);
  auto& ids = TranslatedIds();
  ids.clear();
  // The identifiers are copied out before the map is moved away in the next step; afterwards its
  // contents can no longer be relied on.
  for (const auto& entry : translations) ids.insert(entry.first);
  SetTranslations(std::move(translations), std::move(plural));
  CurrentLanguageCode() = code;
  // Comes after SetTranslations, because rebuilding the status texts reads them through ResStr;
  // done earlier, they would stay in the previous language.
  RefreshErrorTexts();
}

// Compares the code as SetLanguage received it, so a regional code such as "en-us" does not count
// as the default.
bool TLang::IsDefaultLanguage() {
  const std::string& code = CurrentLanguageCode();
  return code.empty() || code == "en";
}

void TLang::RefreshErrorTexts() { StatusTexts() = BuildStatusTexts(); }

namespace {

// No value means that the folder has not been read yet, which differs from an empty list: that one
// is kept as well and not looked up again.
std::optional<std::vector<TLanguage>>& CachedLanguages() {
  static std::optional<std::vector<TLanguage>> languages;
  return languages;
}

}  // namespace

// The reference points into the cache, so it holds only until ForgetLanguages resets it.
// Translation files added after the first call do not appear before that.
const std::vector<TLanguage>& TLang::GetLanguages() {
  if (!CachedLanguages()) CachedLanguages() = GetAvailableLanguages();
  return *CachedLanguages();
}

void lang::testing::ForgetLanguages() { CachedLanguages().reset(); }

// Reads the folder afresh at each call. A file's name decides whether it is listed at all, its
// contents only under what name.
std::vector<TLanguage> TLang::GetAvailableLanguages() {
  std::vector<std::string> files;
  ListFilesByMask(GetAppFilePath(TAppFileKind::LangFolder), true, files, "*.mo");
  std::vector<TLanguage> languages;
  for (const std::string& file : files) {
    // Brings the file name into the form of the table's codes: "pt_BR.mo" becomes "pt-br".
    std::string code = AsciiLower(ExtractFileNameOnly(file));
    std::replace(code.begin(), code.end(), '_', '-');
    const std::string_view englishName = LanguageName(code);
    // A file whose name is no known language code is left out, before any time is spent on reading
    // it.
    if (englishName.empty()) continue;
    const auto translations = ReadTranslations(file);
    const auto own = translations.find(rsOwnLanguageName.Id());
    // A file that cannot be read, or has no text for its own name, is still listed, under the
    // English name from the table.
    languages.push_back({code, own != translations.end() ? own->second : std::string(englishName)});
  }
  MergeSort(languages.begin(), languages.end(), CompareLanguages);
  return languages;
}

// Letter case is evened out for ASCII only and the rest is compared byte by byte, so a name that
// begins with an accented or non-Latin letter comes after those that begin with A to Z.
int TLang::CompareLanguages(const TLanguage& a, const TLanguage& b) {
  return AsciiLower(a.Name).compare(AsciiLower(b.Name));
}

}  // namespace qorv
