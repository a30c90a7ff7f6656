// Runs one after the other in one process give what fresh processes give: nothing of a run (counters, the
// random source, folder counters, the script's state, pair renaming) reaches the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/QorvConsole.h"
#include "console/QorvcHarness.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::Lines;

constexpr char kSeed[] = "4242";

// The lines after the title, which holds the time of the run.
Lines AfterTitle(Lines out) {
  if (!out.empty()) out.erase(out.begin());
  return out;
}

// A new folder holding files of the given names.
fs::path MakeFolder(const Lines& names) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, names);
  return dir;
}

TEST(RunContext, RunsInOneProcessMatchFreshProcesses) {
  const fs::path lists = fs::canonical(test::NewTempDir());
  const std::string methods =
      test::WriteMethodList(
          lists,
          R"({"methodname": "newname", "mask": "<Inc Nr:1>_<Dec Nr>_<Inc NrDir:5>_<Rand:0:1000000>_<Rand Str:6>"},)"
          R"({"methodname": "script", "prescript": "var seen = 0;",)"
          R"( "script": "seen++; log(seen); return item.newBasename + '_' + seen + app.parseTags('<Inc Nr:7>');"})",
          R"("pairrename": true)")
          .string();
  // Two item lists, each with a pair (one name, two extensions) and a subfolder of its own.
  const fs::path first = MakeFolder({"IMG_1.jpg", "IMG_1.CR2", "b.txt", "sub/c.txt", "sub/d.txt"});
  const fs::path second = MakeFolder({"x.txt", "y.txt", "deep/IMG_2.jpg", "deep/IMG_2.CR2", "deep/z.txt"});
  const auto args = [&](const fs::path& dir) { return Lines{"-v", "-e", methods, "-p", dir.string(), "-s"}; };

  Lines fresh[2];
  int freshCode[2] = {-1, -1};
  const fs::path folders[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    const test::TQorvcRun run =
        test::RunQorvc(args(folders[i]), test::SandboxDir(), {std::string("QORV_RANDOM_SEED=") + kSeed});
    freshCode[i] = run.ExitCode;
    fresh[i] = AfterTitle(run.Out);
  }

  ASSERT_EQ(setenv("QORV_RANDOM_SEED", kSeed, 1), 0);
  Lines inProcess[2];
  int inProcessCode[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    Lines out;
    TQorvConsole console([&out](std::string_view line) { out.emplace_back(line); });
    inProcessCode[i] = console.ParseAndExecute(args(folders[i]));
    inProcess[i] = AfterTitle(out);
  }
  unsetenv("QORV_RANDOM_SEED");

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(freshCode[i], 0);
    EXPECT_EQ(inProcessCode[i], 0);
    EXPECT_EQ(inProcess[i], fresh[i]);
  }
  // The run did what the list asks: the pair's second member follows its leader, counters count per run.
  test::TQorvcRun named;
  named.Out = fresh[0];
  const Lines paths = named.NewPaths();
  ASSERT_EQ(paths.size(), 5u);
  const Lines statuses = named.Statuses();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "OK, file pair"), 1) << ::testing::PrintToString(statuses);
}

}  // namespace
}  // namespace qorv
