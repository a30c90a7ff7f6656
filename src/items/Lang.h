#pragma once
// The user-interface language: switching it (translations from the "Lang" folder's .mo files go into the
// resource-string registry), listing the languages that have a file, the status texts of the items, and the
// translated day and month names. Only the program's own texts are translated here; the GUI switches Qt's with them.
// Threads: switch the language only while no worker runs (see ResourceStrings.h); reading is safe from any thread.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Locale.h"
#include "base/ResourceStrings.h"

namespace qorv {

// The names that the date tags print: Monday and January first.
extern const TResourceString rsDayLong[7];
extern const TResourceString rsDayShort[7];
extern const TResourceString rsMonthLong[12];
extern const TResourceString rsMonthShort[12];

// The text of a status code's row (base/StatusCodes.h) as of the last language switch (English before any); empty
// for a code without a row.
std::string GetStatusText(int code);

// The code last passed to TLang::SetLanguage; empty until then.
std::string CurrentLanguage();

// The user's conventions (FormatSettings) with the month and day names that the loaded translation gives; names
// it does not give stay as the locale has them.
TFormatSettings TranslatedFormatSettings();

struct TLanguageName {
  std::string_view Code;  // lower case, a region after "-"
  std::string_view Name;  // English
};

// Every language code that a translation file may be named after, ordered by code.
std::span<const TLanguageName> LanguageNames();

// One entry of the language list.
struct TLanguage {
  std::string Code;
  std::string Name;  // in the language itself, as its file gives it; else in English
  bool operator==(const TLanguage&) const = default;
};

class TLang {
 public:
  // Loads Code's translation file from the language folder (Code + ".mo", every "-" as "_"); without a readable
  // file the built-in English texts apply. Then sets CurrentLanguage and refreshes the status texts.
  static void SetLanguage(const std::string& code);
  // True while the language is unset or exactly "en".
  static bool IsDefaultLanguage();
  // Refills the status texts from the current translations.
  static void RefreshErrorTexts();

  // The languages of the language folder, scanned on the first call and kept for the run.
  static const std::vector<TLanguage>& GetLanguages();
  // Scans the language folder and its sub-folders for "*.mo" files whose names are known language codes
  // (lower-cased, "_" read as "-"), sorted by name. A code found twice is listed twice.
  static std::vector<TLanguage> GetAvailableLanguages();
  // Compares the names without regard to ASCII letter case.
  static int CompareLanguages(const TLanguage& a, const TLanguage& b);
};

namespace lang::testing {

// The next GetLanguages scans the language folder again.
void ForgetLanguages();

}  // namespace lang::testing

}  // namespace qorv
