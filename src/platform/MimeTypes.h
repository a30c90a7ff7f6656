#pragma once
// The display names of file types from the freedesktop shared MIME database: the extension gives a MIME type
// through the "globs2" files, the type's English comment is its name ("JPEG image"). Files are read on first
// use and kept; a missing database names nothing. Used from one thread.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorv {

class TMimeDatabase {
 public:
  // Folders such as "/usr/share/mime", the first taking precedence.
  explicit TMimeDatabase(std::vector<std::string> folders);

  // The English comment of the type that the name's extension (from its last ".") gives; "" when the name has no
  // extension or the database does not know it.
  std::string FileTypeName(std::string_view fileName);

 private:
  void LoadGlobs();
  const std::string& Comment(const std::string& mimeType);

  std::vector<std::string> folders_;
  bool globsLoaded_ = false;
  std::unordered_map<std::string, std::string> typeByExtension_;  // ".jpg" -> "image/jpeg", as the patterns are
  std::unordered_map<std::string, std::string> commentByType_;
};

// The user's and the system's database, as XDG_DATA_HOME and XDG_DATA_DIRS place them.
TMimeDatabase& SystemMimeDatabase();

}  // namespace qorv
