/*
 * Puts a shell script named exiftool in a folder and exchanges data with it only through the files
 * next to it. The store object builds on that in the program folder: script and capability text
 * first, then the store folder, then a capability query. Its other methods read or write the files
 * that the script consults on each run, so a change takes effect at the next run.
 */
#include "support/FakeExifTool.h"

#include "items/ExifToolUtil.h"
#include "platform/Stuff_AppFiles.h"
#include "support/TestSupport.h"

namespace qorv::test {

namespace {

// A write run cuts at the first equals sign, so "-Title=a=b" gives the tag Title and the value
// a=b. The changed list goes to a ".new" file first because grep is still reading the old one.
constexpr char kFakeExifTool[] = R"sh(#!/bin/sh
d=$(dirname "$0")
for a in "$@"; do printf '%s\0' "$a"; done > "$d/argv"
if [ "$1" = "-@" ]; then cp "$2" "$d/argfile"; fi
if [ -d "$d/store" ] && [ "$1" = "-overwrite_original" ]; then
  tag=${2#-}; tag=${tag%%=*}; value=${2#*=}; s="$d/store/$(basename "$3")"
  if [ ! -e "$s.ro" ]; then
    { grep -v "^-$tag=" "$s" 2>/dev/null; printf -- '-%s=%s\n' "$tag" "$value"; } > "$s.new"; mv "$s.new" "$s"
  fi
elif [ -d "$d/store" ] && [ "$1" != "-ver" ]; then
  for a in "$@"; do
    case "$a" in /*)
      printf '======== %s\n-ExifToolVersion=12.57\n-FileName=%s\n-Directory=%s\n' "$a" "$(basename "$a")" \
        "$(dirname "$a")"
      cat "$d/store/$(basename "$a")" 2>/dev/null;;
    esac
  done
elif [ "$1" = "-ver" ]; then cat "$d/caps"; else cat "$d/out" 2>/dev/null; fi
if [ -e "$d/kill" ]; then kill -9 $$; fi
exit $(cat "$d/rc" 2>/dev/null || echo 0)
)sh";

}  // namespace

void InstallFakeExifTool(const std::filesystem::path& folder) {
  WriteFileBytes(folder / "exiftool", kFakeExifTool);
  std::filesystem::permissions(folder / "exiftool", std::filesystem::perms::owner_all);
}

std::vector<std::string> FakeExifToolArgv(const std::filesystem::path& folder) {
  const std::string bytes = ReadFileBytes(folder / "argv");
  std::vector<std::string> args;
  // Each argument ends with a NUL, so "a\0\0" yields "a" and an empty argument.
  for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
    args.push_back(bytes.substr(start, end - start));
  return args;
}

TFakeExifToolStore::TFakeExifToolStore() : Program(GetAppFilePath(TAppFileKind::ProgramFolder)) {
  InstallFakeExifTool(Program);
  WriteFileBytes(Program / "caps", "12.57\nSupported file extensions:\n  PDF\nWritable file extensions:\n  PDF\n");
  std::filesystem::create_directories(Program / "store");
  // Must follow the writing of the script and "caps", which answer "-ver".
  TExifToolUtil().QueryCapabilities();
}

TFakeExifToolStore::~TFakeExifToolStore() {
  std::filesystem::remove_all(Program / "store");
  std::filesystem::remove(Program / "exiftool");
  // Keeps a PATH search in the query below from reaching an ExifTool installed on the machine.
  const TScopedEnv path("PATH", "");
  TExifToolUtil().QueryCapabilities();
}

void TFakeExifToolStore::Store(const std::string& name, const std::string& tags) const {
  WriteFileBytes(Program / "store" / name, tags);
}

std::string TFakeExifToolStore::Stored(const std::string& name) const {
  return ReadFileBytes(Program / "store" / name);
}

void TFakeExifToolStore::Refuse(const std::string& name) const {
  // The script tests only that the marker exists; a refused write still ends with the usual
  // status.
  WriteFileBytes(Program / "store" / (name + ".ro"), "");
}

}  // namespace qorv::test
