/*
 * Runs real child processes through RunProcess and checks that the result tells a normal exit, a
 * signal, a time-out, too much output and a failed start apart. The exit status is the child's own
 * after a normal exit and -1 after a signal or a time-out. The children are commands of the
 * system, so the tests need a POSIX shell and `yes`.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Process.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

using std::chrono::milliseconds;
using End = ProcessResult::End;

TEST(Process, HowTheChildEnded) {
  struct Case {
    const char* body;
    int timeoutMs;
    End ending;
    int exitStatus;
  } cases[] = {
      {"exit 7", 10000, End::Exited, 7},
      {"kill -KILL $$", 10000, End::Signalled, -1},
      {"sleep 30", 0, End::TimedOut, -1},  // a time-out of zero is no "wait forever"
      {"sleep 30", -5, End::TimedOut, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string output;
    const ProcessResult r = RunProcess("/bin/sh", {"-c", c.body}, milliseconds(c.timeoutMs), output);
    EXPECT_EQ(r.Ending, c.ending);
    EXPECT_EQ(r.ExitStatus, c.exitStatus);
  }
}

TEST(Process, OutputBeyondTheLimitStopsTheChild) {
  std::string output;
  // `yes` writes without end, so only the limit of 1 << 20 = 1048576 bytes can stop it before the
  // 30 seconds are over. The output may pass the limit, but by less than the same amount again.
  const ProcessResult r = RunProcess("yes", {}, milliseconds(30000), output, 1 << 20);
  EXPECT_EQ(r.Ending, End::OutputTooLarge);
  EXPECT_GT(output.size(), std::size_t{1} << 20);
  EXPECT_LT(output.size(), std::size_t{2} << 20);
}

TEST(Process, UnstartableProgramReportsTheError) {
  std::string output;
  const std::string missing = (test::NewTempDir("missing") / "nothing").string();
  const ProcessResult r = RunProcess(missing, {}, milliseconds(1000), output);
  EXPECT_EQ(r.Ending, End::Failed);
  EXPECT_EQ(r.Error, ENOENT);
  // A folder exists but cannot be executed, hence EACCES and not ENOENT. StartDetached returns the
  // error number itself.
  EXPECT_EQ(StartDetached("/", {}), EACCES);
}

}  // namespace
}  // namespace qorv
