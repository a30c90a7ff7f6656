#pragma once
// Translatable texts. Each text is declared once, as a constant TResourceString with its identifier ("lang.err_117")
// and its English text, and read through ResStr, which gives the loaded translation or the English text.
//
//   const TResourceString rsErr117("lang.err_117", "Invalid regular expression");
//   ... ResStr(rsErr117) ...
//
// Declaring registers the text, so the translation loader and the tests can list every text by identifier.
// Threads: register (static initialisation) and SetTranslations/ClearTranslations only while one thread runs,
// at start-up or in a language switch of the GUI thread before workers start; reading is then safe from any thread.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qorv {

class TResourceString {
 public:
  // Both texts must outlive the object (string literals). A second text with the same identifier is a programming
  // error: the program stops with a message naming it.
  TResourceString(const char* id, const char* english);
  ~TResourceString();
  TResourceString(const TResourceString&) = delete;
  TResourceString& operator=(const TResourceString&) = delete;

  std::string_view Id() const { return id_; }
  std::string_view English() const { return english_; }

 private:
  const char* id_;
  const char* english_;
};

// The translation of Text when one is loaded and not empty, else its English text.
std::string ResStr(const TResourceString& text);

// Replaces every loaded translation; keys are identifiers (texts for identifiers nobody declared are kept unused).
void SetTranslations(std::map<std::string, std::string, std::less<>> translations);
void ClearTranslations();

// Every declared text, ordered by identifier.
std::vector<const TResourceString*> AllResourceStrings();
// The text declared with Id, or nullptr.
const TResourceString* FindResourceString(std::string_view id);

}  // namespace qorv
