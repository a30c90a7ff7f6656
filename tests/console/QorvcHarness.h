#pragma once
// Runs the built qorvc as a child process, the way a user does: argv without a shell, a working folder of the
// test's choice, TZ=UTC, and the test sandbox's HOME and XDG folders inherited.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Process.h"
#include "support/TestSupport.h"

namespace qorv::test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

struct TQorvcRun {
  int ExitCode = -1;
  Lines Out;  // standard output split at line breaks

  // The original and new paths of the "Result:" lines, in order.
  Lines Originals() const;
  Lines NewPaths() const;
  // The status texts of the "Result:" lines.
  Lines Statuses() const;
  bool Has(std::string_view line) const;
};

inline std::string QorvcPath() { return QORV_BUILD_DIR "/qorvc"; }

inline TQorvcRun RunQorvc(const Lines& args, const fs::path& workDir = SandboxDir()) {
  Lines argv = {"-C", workDir.string(), "TZ=UTC", QorvcPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string output;
  const ProcessResult result = RunProcess("env", argv, std::chrono::seconds(60), output);
  EXPECT_EQ(result.Ending, ProcessResult::End::Exited) << "qorvc did not end normally";
  TQorvcRun run;
  run.ExitCode = result.ExitStatus;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    run.Out.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return run;
}

namespace detail {
// Result: <status>, "<original>" -> "<new>"
inline bool SplitResult(const std::string& line, std::string& status, std::string& original, std::string& newPath) {
  constexpr std::string_view kHead = "Result: ";
  if (!line.starts_with(kHead)) return false;
  const std::size_t open = line.find(", \"");
  const std::size_t arrow = line.find("\" -> \"");
  if (open == std::string::npos || arrow == std::string::npos || !line.ends_with('"')) return false;
  status = line.substr(kHead.size(), open - kHead.size());
  original = line.substr(open + 3, arrow - open - 3);
  newPath = line.substr(arrow + 6, line.size() - arrow - 7);
  return true;
}
}  // namespace detail

inline Lines TQorvcRun::Originals() const {
  Lines result;
  std::string status, original, newPath;
  for (const std::string& line : Out)
    if (detail::SplitResult(line, status, original, newPath)) result.push_back(original);
  return result;
}

inline Lines TQorvcRun::NewPaths() const {
  Lines result;
  std::string status, original, newPath;
  for (const std::string& line : Out)
    if (detail::SplitResult(line, status, original, newPath)) result.push_back(newPath);
  return result;
}

inline Lines TQorvcRun::Statuses() const {
  Lines result;
  std::string status, original, newPath;
  for (const std::string& line : Out)
    if (detail::SplitResult(line, status, original, newPath)) result.push_back(status);
  return result;
}

inline bool TQorvcRun::Has(std::string_view line) const {
  for (const std::string& out : Out)
    if (out == line) return true;
  return false;
}

// A method list file in Dir holding MethodsJson (the array's elements) and any further top-level keys.
inline fs::path WriteMethodList(const fs::path& dir, const std::string& methodsJson, const std::string& extraKeys = {},
                                const std::string& name = "m.qorv") {
  const fs::path file = dir / name;
  WriteFileBytes(file, "{" + extraKeys + (extraKeys.empty() ? "" : ", ") + "\"methods\": [" + methodsJson + "]}");
  return file;
}

// The method list most tests use: "N_" added in front of every name.
inline fs::path WritePrefixList(const fs::path& dir, const std::string& extraKeys = {}) {
  return WriteMethodList(dir, R"({"methodname": "add", "add": "N_", "position": "1"})", extraKeys);
}

// Files with the given names (and their folders) below Dir, each holding its own name.
inline void MakeFiles(const fs::path& dir, const Lines& names) {
  for (const std::string& name : names) {
    fs::create_directories((dir / name).parent_path());
    WriteFileBytes(dir / name, name);
  }
}

// Paths of Dir joined with each name.
inline Lines PathsIn(const fs::path& dir, const Lines& names) {
  Lines paths;
  for (const std::string& name : names) paths.push_back((dir / name).string());
  return paths;
}

}  // namespace qorv::test
