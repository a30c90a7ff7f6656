/*
 * Maps a locale name to the Windows code page of its language, with a table for the languages that
 * differ from cp1252. The name is lowercased and split into language, territory and script;
 * languages whose page hangs on territory or script are settled first, and the table answers for
 * the rest. The system's page comes from the first locale variable with a value and is worked out
 * once per process.
 */
#include "platform/CodePage.h"

#include <cstdlib>

#include "base/Utf8.h"

namespace qorv {

namespace {

struct TLanguageCodePage {
  std::string_view Language;
  std::string_view CodePage;
};

// The languages whose Windows code page is not cp1252. Serbian, Bosnian, Uzbek and Azerbaijani are written in
// Latin or Cyrillic letters; the script decides (see CodePageOf).
constexpr TLanguageCodePage kCodePages[] = {
    {"sq", "cp1250"}, {"bs", "cp1250"}, {"hr", "cp1250"}, {"cs", "cp1250"}, {"hu", "cp1250"}, {"pl", "cp1250"},
    {"ro", "cp1250"}, {"sk", "cp1250"}, {"sl", "cp1250"}, {"sr", "cp1251"}, {"hsb", "cp1250"}, {"dsb", "cp1250"},
    {"be", "cp1251"}, {"bg", "cp1251"}, {"kk", "cp1251"}, {"ky", "cp1251"}, {"mk", "cp1251"}, {"mn", "cp1251"},
    {"ru", "cp1251"}, {"tt", "cp1251"}, {"uk", "cp1251"}, {"ba", "cp1251"}, {"sah", "cp1251"}, {"tg", "cp1251"},
    {"el", "cp1253"}, {"tr", "cp1254"}, {"az", "cp1254"}, {"uz", "cp1254"}, {"he", "cp1255"}, {"yi", "cp1255"},
    {"ar", "cp1256"}, {"fa", "cp1256"}, {"ur", "cp1256"}, {"ps", "cp1256"}, {"ug", "cp1256"}, {"et", "cp1257"},
    {"lv", "cp1257"}, {"lt", "cp1257"}, {"vi", "cp1258"}, {"th", "cp874"},  {"ja", "cp932"},  {"ko", "cp949"},
};

}  // namespace

std::string AnsiCodePageForLocale(std::string_view localeName) {
  const std::string name = AsciiLower(localeName);
  const std::string_view view(name);
  // Without a separator the whole name is the language. "ru_RU.UTF-8" gives "ru" and so cp1251;
  // "C.UTF-8" gives "c", which has no row and ends at cp1252.
  const std::string_view language = view.substr(0, view.find_first_of("_.@-"));
  const std::size_t territoryAt = view.find('_');
  const std::string_view territory =
      territoryAt == std::string_view::npos ? std::string_view() : view.substr(territoryAt + 1, 2);
  const bool latin = view.find("@latin") != std::string_view::npos || view.find("-latn") != std::string_view::npos;
  const bool cyrillic = view.find("@cyrillic") != std::string_view::npos || view.find("-cyrl") != std::string_view::npos;
  if (language == "zh") return territory == "tw" || territory == "hk" || territory == "mo" ? "cp950" : "cp936";
  if (language == "sr") return latin ? "cp1250" : "cp1251";
  // The script checks must come before the table, whose rows hold the Latin page: "uz_UZ@cyrillic"
  // gives cp1251 here, plain "uz_UZ" cp1254 below.
  if (language == "bs" && cyrillic) return "cp1251";
  if ((language == "uz" || language == "az") && cyrillic) return "cp1251";
  for (const auto& entry : kCodePages)
    if (entry.Language == language) return std::string(entry.CodePage);
  return "cp1252";
}

const std::string& SystemAnsiCodePage() {
  static const std::string codePage = [] {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      // An empty variable counts as unset, but any other value ends the search: LC_ALL=C gives
      // cp1252 whatever LANG says.
      if (value && *value) return AnsiCodePageForLocale(value);
    }
    return std::string("cp1252");
  }();
  return codePage;
}

}  // namespace qorv
