#pragma once
// The system's 8-bit ("ANSI") code page. Linux has none, so it is the Windows code page that the user's language
// would have: metadata written by Windows programs in that language uses it.

#include <string>
#include <string_view>

namespace qorv {

// The code page name ("cp1251") of a language given as a locale name or its language part ("ru_RU.UTF-8", "uk",
// "sr@latin"); "cp1252" for any language without one of its own.
std::string AnsiCodePageForLocale(std::string_view localeName);

// AnsiCodePageForLocale of the locale's character-type setting (LC_ALL, else LC_CTYPE, else LANG), chosen on the
// first call and kept.
const std::string& SystemAnsiCodePage();

}  // namespace qorv
