// Bad input that qorvc refuses: one line that says why, its exit code, and no file changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "console/QorvcHarness.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::RunQorvc;

// Every file and folder below Dir with the file's content.
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    tree[entry.path().string()] = entry.is_regular_file() ? test::ReadFileBytes(entry.path()) : "(folder)";
  return tree;
}

struct TRefusedCase {
  const char* What;
  Lines Args;  // after "-e <method list>" unless they hold their own -e
  int ExitCode;
  std::string Line;  // the start of the only line
};

TEST(QorvcRefusedInput, OneLineAnExitCodeAndNoChange) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"a.txt", "b.txt"});
  const fs::path lists = fs::canonical(test::NewTempDir());
  const std::string methods = test::WritePrefixList(lists).string();
  const std::string a = (dir / "a.txt").string();
  test::WriteFileBytes(lists / "nul.txt", a + "\n" + std::string("b.txt\0.jpg", 10) + "\n");
  const std::string badFolder = (dir / "out\xC3").string();
  const auto list = [&](const std::string& name, const std::string& bytes) {
    test::WriteFileBytes(lists / name, bytes);
    return (lists / name).string();
  };
  const TRefusedCase cases[] = {
      {"zero byte in an items line", {"-i", (lists / "nul.txt").string()}, 1,
       "Error: Line 2 of the items file \"" + (lists / "nul.txt").string() + "\" holds a zero byte"},
      {"destination not UTF-8", {"-f", a, "-m", "move", "-d", badFolder}, 2,
       "Destination folder is not valid UTF-8: " + (dir / "out\\xC3").string()},
      // JSON holds UTF-8 only; the legacy INI form takes any bytes.
      {"output folder of the list not UTF-8",
       {"-e",
        list("output.qorv", "[header]\nbatchmode=copy\noutputfolder=" + badFolder +
                                "\n[methods]\n0=methodname:\"add\";add:\"N_\";position:\"1\";\n"),
        "-f", a},
       1, "Error: Destination folder is not valid UTF-8: " + (dir / "out\\xC3").string()},
      {"empty method list", {"-e", list("empty.qorv", ""), "-f", a}, 1, "Error: The method list file "},
      {"method list []", {"-e", list("brackets.qorv", "[]"), "-f", a}, 1, "Error: Invalid JSON in "},
      {"method list [[", {"-e", list("nested.qorv", "[[\"methods\"]]"), "-f", a}, 1, "Error: Invalid JSON in "},
      {"method list [1]", {"-e", list("number.qorv", "[1]"), "-f", a}, 1, "Error: Invalid JSON in "},
  };
  const auto before = Tree(dir);
  for (const TRefusedCase& c : cases) {
    SCOPED_TRACE(c.What);
    Lines args = c.Args;
    if (args[0] != "-e") args.insert(args.begin(), {"-e", methods});
    const test::TQorvcRun run = RunQorvc(args, dir);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    ASSERT_EQ(run.Out.size(), 1u) << testing::PrintToString(run.Out);
    EXPECT_TRUE(run.Out[0].starts_with(c.Line)) << run.Out[0];
    EXPECT_EQ(Tree(dir), before);
  }
}

}  // namespace
}  // namespace qorv
