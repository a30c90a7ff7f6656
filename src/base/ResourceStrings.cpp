/*
 * Keeps a registry of the declared texts, filled by the TResourceString constructors, beside the
 * loaded translations and their plural rule. ResStr and ResStrN look up the identifier of a text
 * in the translations and fall back to the English that the text itself carries, so a partial
 * translation shows some English rather than gaps.
 */
#include "base/ResourceStrings.h"

#include <cstdio>
#include <cstdlib>

namespace qorv {

namespace {

// Function-local statics: texts declared in other files register during static initialisation, in any order.
std::map<std::string_view, const TResourceString*, std::less<>>& Registry() {
  static std::map<std::string_view, const TResourceString*, std::less<>> registry;
  return registry;
}

std::map<std::string, std::string, std::less<>>& Translations() {
  static std::map<std::string, std::string, std::less<>> translations;
  return translations;
}

TPluralRule& Plural() {
  static TPluralRule rule;
  return rule;
}

// Form Index of a translation whose forms are separated by zero bytes; empty when it has fewer.
std::string_view FormOf(std::string_view forms, int index) {
  // For the two forms "file" and "files", index 1 gives "files" and index 2 gives an empty text,
  // which the callers treat as untranslated.
  for (; index > 0; --index) {
    const std::size_t end = forms.find('\0');
    if (end == std::string_view::npos) return {};
    forms.remove_prefix(end + 1);
  }
  return forms.substr(0, forms.find('\0'));
}

}  // namespace

TResourceString::TResourceString(const char* id, const char* english) : id_(id), english_(english) {
  if (!Registry().emplace(id_, this).second) {
    std::fprintf(stderr, "Resource string \"%s\" is declared twice\n", id_);
    std::abort();
  }
}

TResourceString::TResourceString(const char* id, const char* english, const char* englishPlural)
    : TResourceString(id, english) {
  englishPlural_ = englishPlural;
}

// The registry was built before the constructor of any static text finished, so it is destroyed
// after them and still exists here.
TResourceString::~TResourceString() { Registry().erase(id_); }

std::string ResStr(const TResourceString& text) {
  const auto& translations = Translations();
  auto it = translations.find(text.Id());
  if (it != translations.end()) {
    if (const std::string_view first = FormOf(it->second, 0); !first.empty()) return std::string(first);
  }
  return std::string(text.English());
}

std::string ResStrN(const TResourceString& text, std::uint64_t n) {
  if (!text.HasPlural()) return ResStr(text);
  const auto& translations = Translations();
  auto it = translations.find(text.Id());
  if (it != translations.end()) {
    if (const std::string_view form = FormOf(it->second, Plural().FormOf(n)); !form.empty()) return std::string(form);
  }
  // The fallback goes by English's own rule for N, not by the form number, which belongs to the
  // language of the translation.
  return std::string(n == 1 ? text.English() : text.EnglishPlural());
}

// Both are replaced together, because the rule decides how the forms inside these translations are
// numbered.
void SetTranslations(std::map<std::string, std::string, std::less<>> translations, TPluralRule plural) {
  Translations() = std::move(translations);
  Plural() = std::move(plural);
}

void ClearTranslations() {
  Translations().clear();
  Plural() = {};
}

std::vector<const TResourceString*> AllResourceStrings() {
  std::vector<const TResourceString*> all;
  all.reserve(Registry().size());
  for (const auto& entry : Registry()) all.push_back(entry.second);
  return all;
}

const TResourceString* FindResourceString(std::string_view id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace qorv
