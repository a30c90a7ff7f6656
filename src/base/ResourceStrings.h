#pragma once
// Translatable texts. Each text is declared once, as a constant TResourceString with its identifier ("lang.err_117")
// and its English text, and read through ResStr, which gives the loaded translation or the English text.
//
//   const TResourceString rsErr117("lang.err_117", "Invalid regular expression");
//   ... ResStr(rsErr117) ...
//
// A text whose words depend on a count has a plural form too, and is read through ResStrN with the count:
//
//   const TResourceString rsErrors("tqorvmain.errors", "%d error", "%d errors");
//   ... fmt::sprintf(ResStrN(rsErrors, n), n) ...
//
// Declaring registers the text, so the translation loader and the tests can list every text by identifier.
// Threads: register (static initialisation) and SetTranslations/ClearTranslations only while one thread runs,
// at start-up or in a language switch of the GUI thread before workers start; reading is then safe from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/PluralForms.h"

namespace qorv {

class TResourceString {
 public:
  // Both texts must outlive the object (string literals). A second text with the same identifier is a programming
  // error: the program stops with a message naming it.
  TResourceString(const char* id, const char* english);
  TResourceString(const char* id, const char* english, const char* englishPlural);
  ~TResourceString();
  TResourceString(const TResourceString&) = delete;
  TResourceString& operator=(const TResourceString&) = delete;

  std::string_view Id() const { return id_; }
  std::string_view English() const { return english_; }
  // The English text for counts other than 1; empty for a text without plural.
  std::string_view EnglishPlural() const { return englishPlural_; }
  bool HasPlural() const { return *englishPlural_ != '\0'; }

 private:
  const char* id_;
  const char* english_;
  const char* englishPlural_ = "";
};

// The translation of Text when one is loaded and not empty, else its English text (of a plural text: the first form).
std::string ResStr(const TResourceString& text);
// The form of Text that the count N takes, by the loaded translation's plural rule; English's when the form is not
// translated.
std::string ResStrN(const TResourceString& text, std::uint64_t n);

// Replaces every loaded translation; keys are identifiers (texts for identifiers nobody declared are kept unused).
// A plural text's translation holds its forms one after another, each ended by a zero byte but the last, as .mo
// files keep them; Plural picks among them.
void SetTranslations(std::map<std::string, std::string, std::less<>> translations, TPluralRule plural = {});
void ClearTranslations();

// Every declared text, ordered by identifier.
std::vector<const TResourceString*> AllResourceStrings();
// The text declared with Id, or nullptr.
const TResourceString* FindResourceString(std::string_view id);

}  // namespace qorv
