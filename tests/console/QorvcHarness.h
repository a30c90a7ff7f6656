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

// Program run with Argv, its standard output as the lines of a qorvc run.
inline TQorvcRun RunForLines(const std::string& program, const Lines& argv) {
  std::string output;
  const ProcessResult result = RunProcess(program, argv, std::chrono::seconds(60), output);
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

// Env: further "NAME=value" settings of the environment.
inline TQorvcRun RunQorvc(const Lines& args, const fs::path& workDir = SandboxDir(), const Lines& env = {}) {
  Lines argv = {"-C", workDir.string(), "TZ=UTC"};
  argv.insert(argv.end(), env.begin(), env.end());
  argv.push_back(QorvcPath());
  argv.insert(argv.end(), args.begin(), args.end());
  return RunForLines("env", argv);
}

// A bash command line that runs qorvc, named there "$QORVC", with what a shell gives it: pipes, "<(...)".
inline TQorvcRun RunQorvcInBash(const std::string& script, const fs::path& workDir) {
  return RunForLines("env", {"-C", workDir.string(), "TZ=UTC", "QORVC=" + QorvcPath(), "bash", "-c", script});
}

// The line of one item: Result: <status>, "<original>" -> "<new>".
inline std::string ResultLine(std::string_view status, const fs::path& original, const fs::path& newPath) {
  return "Result: " + std::string(status) + ", \"" + original.string() + "\" -> \"" + newPath.string() + "\"";
}

namespace detail {
// Part 0 (status), 1 (original) or 2 (new path) of every ResultLine.
inline Lines ResultParts(const Lines& out, int part) {
  constexpr std::string_view kHead = "Result: ";
  Lines result;
  for (const std::string& line : out) {
    const std::size_t open = line.find(", \"");
    const std::size_t arrow = line.find("\" -> \"");
    if (!line.starts_with(kHead) || open == std::string::npos || arrow == std::string::npos || !line.ends_with('"'))
      continue;
    if (part == 0) result.push_back(line.substr(kHead.size(), open - kHead.size()));
    if (part == 1) result.push_back(line.substr(open + 3, arrow - open - 3));
    if (part == 2) result.push_back(line.substr(arrow + 6, line.size() - arrow - 7));
  }
  return result;
}
}  // namespace detail

inline Lines TQorvcRun::Statuses() const { return detail::ResultParts(Out, 0); }
inline Lines TQorvcRun::Originals() const { return detail::ResultParts(Out, 1); }
inline Lines TQorvcRun::NewPaths() const { return detail::ResultParts(Out, 2); }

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
