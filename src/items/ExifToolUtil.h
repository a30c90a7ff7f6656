#pragma once
// The outside ExifTool program, for the formats that no reader of ours covers and for writing metadata. Three
// kinds of run, each blocking the caller: a read run that fetches every tag of many items in one process, a
// capability query (once, when the GUI's main window is made) that learns which extensions ExifTool reads and
// writes, and a write run that sets one tag of one file.
//
// The program is "exiftool" in the program folder, else the first one on PATH. It always gets absolute paths in
// argv, never through a shell; a long read run passes its names in an argument file of one argument a line, in the
// private temporary folder, so a path holding a control character is never sent (such an item gets status 125).

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace qorv {

class TRenInfo;

// "ExifTool not found (<path>)".
class EExifToolError : public Exception {
 public:
  using Exception::Exception;
};

// What the capability query found: lower-case extensions with their dot (".pdf") and the version ("12.57"). All
// empty until the query finds them; the console program never asks, so it sends no item to ExifTool.
const std::set<std::string>& ExifToolReadableExts();
const std::set<std::string>& ExifToolWritableExts();
const std::string& ExifToolVersion();

class TExifToolUtil {
 public:
  // Finds the program (see above); when there is none, ExifToolPath names where it was expected in the program
  // folder, and the read and write runs raise EExifToolError.
  TExifToolUtil();

  // The time-out in milliseconds that the last run handed to the launcher.
  int Timeout = 0;
  std::string ExifToolPath;

  // A file whose size is unknown (-1) or above 0, whose extension ExifTool reads and whose name starts with
  // neither "-" nor ".".
  static bool IsSupportedFile(const TRenInfo& item);

  // The read run for the items whose ExifTool values are not loaded yet. Items that cannot be sent are marked
  // loaded without values (a path with a control character also gets status 125). ExifTool's output is matched to
  // the items by the path it reports, so an unreadable file never shifts values onto another item; its values
  // replace the item's ExifTool values and go into its ExifTool-backed reader. When ExifTool ends, also with a
  // non-zero status (some file failed), every sent item is marked loaded and those it did not report get status
  // 125. When it cannot start, times out or is killed, EFileLauncherException is raised: the items reported until
  // then keep their values, the others stay unloaded. Raises EExifToolError when the program is missing.
  void ReadItems(std::span<TRenInfo* const> items);
  void ReadItem(TRenInfo& item);

  // Runs "-ver -listf -listwf" and replaces the extension lists and the version with what it prints; a missing
  // program or a failed run leaves them empty.
  void QueryCapabilities();
  static bool IsWritableExtension(std::string_view ext);
  // The non-empty lines of "writeable.txt" in the program folder, one tag name each; raises Exception when the
  // file cannot be read.
  static std::vector<std::string> GetWritableFields();

  // Sets Tag to Value in the file: "-overwrite_original", "-Tag=Value" (Value as it is, one argument) and the
  // file's absolute path. Raises EExifToolError when the program is missing, EFileLauncherException when the run
  // fails (a non-zero exit status included).
  void WriteTag(const std::string& fileName, const std::string& tag, const std::string& value);

 private:
  void RequireProgram() const;
};

}  // namespace qorv
