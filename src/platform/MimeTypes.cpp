/*
 * Lookups go from extension to MIME type to comment. The extension map is filled whole by the
 * first name that has an extension, while comments are read one type at a time, when asked for.
 * Both searches walk the folders in order, so in the system database the user's folder comes
 * before the shared ones.
 */
#include "platform/MimeTypes.h"

#include <fstream>
#include <pugixml.hpp>

#include "base/Errors.h"
#include "base/Paths.h"
#include "base/Utf8.h"
#include "platform/XdgFolders.h"

namespace qorv {

namespace {

std::vector<std::string> XdgMimeFolders() {
  std::vector<std::string> folders;
  try {
    folders.push_back(XdgDataHome() + "mime");
  } catch (const Exception&) {
    // No home folder: the system's database alone.
  }
  for (const std::string& dir : XdgDataDirs()) folders.push_back(dir + "mime");
  return folders;
}

// "media/subtype" with no way out of the database folder.
bool IsPlainMimeType(std::string_view type) {
  const std::size_t slash = type.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < type.size() &&
         type.find('/', slash + 1) == std::string_view::npos && type.find("..") == std::string_view::npos;
}

}  // namespace

TMimeDatabase::TMimeDatabase(std::vector<std::string> folders) : folders_(std::move(folders)) {}

void TMimeDatabase::LoadGlobs() {
  // Set before reading, so missing files are not tried again for each name.
  globsLoaded_ = true;
  // Lines are "weight:type:pattern[:flags]", highest weight first; of two folders the first wins, so the first
  // type seen for a pattern stays. Only "*.ext" patterns name a type by extension.
  for (const std::string& folder : folders_) {
    std::ifstream in(JoinPath(folder, "globs2"));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t typeStart = line.find(':');
      if (typeStart == std::string::npos) continue;
      const std::size_t patternStart = line.find(':', typeStart + 1);
      if (patternStart == std::string::npos) continue;
      std::string_view pattern = std::string_view(line).substr(patternStart + 1);
      pattern = pattern.substr(0, pattern.find(':'));
      // The search starts at 1 to skip the leading star; "50:image/jpeg:*.jpg" passes and is
      // stored as ".jpg" with "image/jpeg".
      if (!pattern.starts_with("*.") || pattern.find_first_of("*?[", 1) != std::string_view::npos) continue;
      typeByExtension_.try_emplace(std::string(pattern.substr(1)),
                                   line.substr(typeStart + 1, patternStart - typeStart - 1));
    }
  }
}

const std::string& TMimeDatabase::Comment(const std::string& mimeType) {
  // The empty entry goes in first, so a type without a usable comment is remembered too and its
  // files are not searched again.
  const auto [it, added] = commentByType_.try_emplace(mimeType);
  if (!added || !IsPlainMimeType(mimeType)) return it->second;
  for (const std::string& folder : folders_) {
    pugi::xml_document doc;
    if (!doc.load_file(JoinPath(folder, mimeType + ".xml").c_str())) continue;
    for (const pugi::xml_node comment : doc.child("mime-type").children("comment")) {
      // Translations carry xml:lang; a file with only those lets the next folder be tried.
      if (!comment.attribute("xml:lang")) {
        it->second = comment.text().get();
        return it->second;
      }
    }
  }
  return it->second;
}

std::string TMimeDatabase::FileTypeName(std::string_view fileName) {
  const std::string ext = ExtractFileExt(fileName);
  if (ext.empty()) return {};
  if (!globsLoaded_) LoadGlobs();
  auto it = typeByExtension_.find(ext);
  // The exact case goes first, as ".C" and ".c" may be different types; ".JPG" can then fall back
  // to ".jpg".
  if (it == typeByExtension_.end()) it = typeByExtension_.find(AsciiLower(ext));
  return it == typeByExtension_.end() ? std::string() : Comment(it->second);
}

TMimeDatabase& SystemMimeDatabase() {
  // The folder list is fixed at the first call.
  static TMimeDatabase database(XdgMimeFolders());
  return database;
}

}  // namespace qorv
