#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "items/FileLauncher.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// An executable /bin/sh script in a folder of its own (the folder is handy for the files the script writes).
fs::path Script(const std::string& body) {
  fs::path path = test::NewTempDir("child") / "child.sh";
  test::WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// The state letter of /proc/<pid>/stat ('Z' for a zombie), or 0 when the process is gone.
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

TEST(FileLauncher, ResultFollowsExitStatusAndOutputIsKept) {
  struct Case {
    const char* body;
    bool ok;
    const char* output;
  } cases[] = {
      {"echo hello; exit 0", true, "hello\n"},
      {"printf 'partial'; exit 1", false, "partial"},
      {"echo noise >&2; exit 3", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string output = "stale";
    EXPECT_EQ(TFileLauncher::RunCapture(output, Script(c.body), {}, 10000, true), c.ok);
    EXPECT_EQ(output, c.output);
  }
}

// Callers that read the output of a program whose non-zero status reports a partial failure need to tell it
// from a run that never finished.
TEST(FileLauncher, FullResultTellsAnExitStatusFromAStoppedRun) {
  struct Case {
    std::string exe;
    ProcessResult::End ending;
    int status;
    const char* output;
  } cases[] = {
      {Script("echo done; exit 3"), ProcessResult::End::Exited, 3, "done\n"},
      {Script("echo half; kill -9 $$"), ProcessResult::End::Signalled, -1, "half\n"},
      {(test::NewTempDir("missing") / "no-such-program").string(), ProcessResult::End::Failed, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    std::string output = "stale";
    const ProcessResult result = TFileLauncher::RunCaptureResult(output, c.exe, {}, 10000);
    EXPECT_EQ(result.Ending, c.ending);
    EXPECT_EQ(result.ExitStatus, c.status);
    EXPECT_EQ(output, c.output);
  }
}

TEST(FileLauncher, FailureRaisesWithThePathAndKeepsTheOutput) {
  const std::string exe = Script("echo 'some output'; exit 1");
  std::string output;
  try {
    TFileLauncher::RunCapture(output, exe, {}, 10000, false);
    FAIL() << "no exception";
  } catch (const EFileLauncherException& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to open: " + exe);
  }
  EXPECT_EQ(output, "some output\n");
}

TEST(FileLauncher, MissingProgramFails) {
  const std::string exe = (test::NewTempDir("missing") / "no-such-program").string();
  std::string output;
  EXPECT_FALSE(TFileLauncher::RunCapture(output, exe, {}, 10000, true));
  EXPECT_THROW(TFileLauncher::RunCapture(output, exe, {}, 10000, false), EFileLauncherException);
}

TEST(FileLauncher, ArgumentsReachTheChildUnchanged) {
  const std::vector<std::string> args = {"a b", "say \"hi\"", "", "it's", "$HOME", "*", "-x;ls"};
  std::string output;
  ASSERT_TRUE(TFileLauncher::RunCapture(output, Script("printf '[%s]' \"$@\""), args, 10000, false));
  EXPECT_EQ(output, "[a b][say \"hi\"][][it's][$HOME][*][-x;ls]");
}

// A child that sleeps, one that writes to its output without pause and one that floods its error output: each
// is stopped at the deadline, and what it wrote before stays.
TEST(FileLauncher, TimeOutStopsTheChild) {
  struct Case {
    const char* body;
    const char* outputStart;
  } cases[] = {
      {"echo before; sleep 30", "before\n"},
      {"while :; do echo chatter; done", "chatter\n"},
      {"echo quiet; yes >&2", "quiet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto start = std::chrono::steady_clock::now();
    std::string output;
    EXPECT_FALSE(TFileLauncher::RunCapture(output, Script(c.body), {}, 500, true));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(output.substr(0, std::string(c.outputStart).size()), c.outputStart);
  }
}

TEST(FileLauncher, TimeOutKillsWhatTheChildStarted) {
  const fs::path exe = Script("sleep 30 & echo $! > \"$(dirname \"$0\")/pid\"; wait");
  std::string output;
  EXPECT_FALSE(TFileLauncher::RunCapture(output, exe, {}, 500, true));
  const pid_t grandchild = std::stoi(test::ReadFileBytes(exe.parent_path() / "pid"));
  const bool stopped = WaitFor([&] {
    const char state = ProcessState(grandchild);
    return state == 0 || state == 'Z';
  });
  if (!stopped) kill(grandchild, SIGKILL);
  EXPECT_TRUE(stopped);
}

// Once the child has ended, a grandchild in the background that still holds the pipe must not hold the caller.
TEST(FileLauncher, RunEndsWithTheChildNotWithThePipe) {
  const fs::path exe = Script("sleep 30 & echo $! > \"$(dirname \"$0\")/pid\"; echo done");
  std::string output;
  const bool ok = TFileLauncher::RunCapture(output, exe, {}, 60000, true);
  const pid_t grandchild = std::stoi(test::ReadFileBytes(exe.parent_path() / "pid"));
  const char state = ProcessState(grandchild);
  kill(grandchild, SIGKILL);
  EXPECT_TRUE(ok);
  EXPECT_EQ(output, "done\n");
  EXPECT_NE(state, 0) << "the run waited for the grandchild";
  EXPECT_NE(state, 'Z') << "the run waited for the grandchild";
}

TEST(FileLauncher, ExecuteReturnsAtOnceAndLeavesNoZombie) {
  struct Case {
    const char* arg;
    const char* seen;
  } cases[] = {{"clearsettings", "1 clearsettings"}, {"", "0 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // The child runs until the test lets it go, so Execute can only have returned without waiting.
    const fs::path exe = Script(
        "dir=$(dirname \"$0\"); echo \"$# $1\" > \"$dir/args\"; echo $$ > \"$dir/pid.tmp\"; mv \"$dir/pid.tmp\" "
        "\"$dir/pid\"; while [ ! -e \"$dir/go\" ]; do sleep 0.02; done");
    const fs::path dir = exe.parent_path();
    TFileLauncher::Execute(exe, c.arg);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "pid"); }));
    const pid_t pid = std::stoi(test::ReadFileBytes(dir / "pid"));
    EXPECT_NE(ProcessState(pid), 0);
    EXPECT_NE(ProcessState(pid), 'Z');
    EXPECT_EQ(test::ReadFileBytes(dir / "args"), std::string(c.seen) + "\n");
    test::WriteFileBytes(dir / "go", "");
    const bool reaped = WaitFor([&] { return ProcessState(pid) == 0; });
    if (!reaped) kill(pid, SIGKILL);
    EXPECT_TRUE(reaped);
  }
}

TEST(FileLauncher, ExecuteOfAMissingProgramRaises) {
  const std::string exe = (test::NewTempDir("missing") / "no-such-program").string();
  try {
    TFileLauncher::Execute(exe, "clearsettings");
    FAIL() << "no exception";
  } catch (const EFileLauncherException& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to open: " + exe);
  }
}

}  // namespace
}  // namespace qorv
