#pragma once
// A shell script that stands in for ExifTool, for the tests of the ExifTool wrapper and of what uses it. It records
// its arguments (NUL-separated) in "argv" and a copy of an argument file in "argfile", prints "caps" for the
// capability query and "out" for anything else, and exits with the status in "rc" (or kills itself when "kill"
// exists), all files beside it.
//
// With a folder "store" beside it, it keeps values instead: a read run prints, for every absolute path among its
// arguments, its FileName and Directory and the lines of store/<file name> as that file's tags; a write run ("-overwrite_original -Tag=Value
// path") replaces the tag's line there, unless store/<file name>.ro exists.

#include <filesystem>
#include <string>
#include <vector>

namespace qorv::test {

// Writes the script as Folder/exiftool, executable.
void InstallFakeExifTool(const std::filesystem::path& folder);
// The arguments of the fake's last run in Folder.
std::vector<std::string> FakeExifToolArgv(const std::filesystem::path& folder);

// The fake with a value store in the program folder, for its lifetime: ExifTool reads and writes PDF files, and
// the capabilities are queried again when it goes.
class TFakeExifToolStore {
 public:
  TFakeExifToolStore();
  ~TFakeExifToolStore();
  TFakeExifToolStore(const TFakeExifToolStore&) = delete;
  TFakeExifToolStore& operator=(const TFakeExifToolStore&) = delete;

  // The tag lines ("-Title=x\n") of the file named Name.
  void Store(const std::string& name, const std::string& tags) const;
  std::string Stored(const std::string& name) const;
  // Writes to the file named Name leave its tags alone.
  void Refuse(const std::string& name) const;

  const std::filesystem::path Program;
};

}  // namespace qorv::test
