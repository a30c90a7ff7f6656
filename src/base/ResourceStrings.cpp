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

}  // namespace

TResourceString::TResourceString(const char* id, const char* english) : id_(id), english_(english) {
  if (!Registry().emplace(id_, this).second) {
    std::fprintf(stderr, "Resource string \"%s\" is declared twice\n", id_);
    std::abort();
  }
}

TResourceString::~TResourceString() { Registry().erase(id_); }

std::string ResStr(const TResourceString& text) {
  const auto& translations = Translations();
  auto it = translations.find(text.Id());
  if (it != translations.end() && !it->second.empty()) return it->second;
  return std::string(text.English());
}

void SetTranslations(std::map<std::string, std::string, std::less<>> translations) {
  Translations() = std::move(translations);
}

void ClearTranslations() { Translations().clear(); }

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
