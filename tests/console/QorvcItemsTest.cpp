// qorvc's item sources, their filters and the order of the items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/QorvcHarness.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::RunQorvc;

Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class QorvcItems : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::canonical(test::NewTempDir());
    test::MakeFiles(dir_, {"a1.txt", "b2.jpg", "c3.TXT", "sub/d4.txt", "sub/deeper/e5.txt", ".hidden.txt"});
    lists_ = fs::canonical(test::NewTempDir());
    methods_ = test::WritePrefixList(lists_).string();
  }

  // A test run over Args with the prefix method list, from the folder of the files.
  test::TQorvcRun Run(const Lines& args) {
    Lines all = {"-v", "-e", methods_};
    all.insert(all.end(), args.begin(), args.end());
    return RunQorvc(all, dir_);
  }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }

  std::string List(const std::string& name) const { return (lists_ / name).string(); }

  fs::path dir_;    // the files, and the working folder
  fs::path lists_;  // method list and items files, apart from the files
  std::string methods_;
};

struct TSourceCase {
  Lines Args;
  Lines Expected;  // relative to the folder of the files
  std::string ItemsLine;
};

TEST_F(QorvcItems, EachSourceWithMasksAndRegexFilter) {
  // BOM, CRLF, blank lines, a relative and an absolute line, no line break at the end.
  test::WriteFileBytes(lists_ / "items.txt",
                       "\xEF\xBB\xBF" "a1.txt\r\n\r\n" + At("b2.jpg") + "\n\n\r\nsub/d4.txt");
  test::WriteFileBytes(lists_ / "folders.txt", "sub/deeper\r\n");
  const std::string path = dir_.string();
  const TSourceCase cases[] = {
      {{"-p", path}, {"a1.txt", "b2.jpg", "c3.TXT"}, "Items: 3 files"},
      {{"-p", path, "-s"}, {"a1.txt", "b2.jpg", "c3.TXT", "sub/d4.txt", "sub/deeper/e5.txt"}, "Items: 5 files"},
      {{"-p", path, "-msk", "*.TXT"}, {"a1.txt", "c3.TXT"}, "Items: 2 files"},
      {{"-p", path, "-msk", "*.jpg;*.txt", "-s"}, {"a1.txt", "b2.jpg", "c3.TXT", "sub/d4.txt", "sub/deeper/e5.txt"},
       "Items: 5 files"},
      {{"-p", path, "-msk", "x*;*.jpg"}, {"b2.jpg"}, "Items: 1 files"},
      {{"-t", "folders", "-p", path}, {"sub"}, "Items: 1 folders"},
      {{"-t", "FOLDERS", "-p", path, "-s"}, {"sub", "sub/deeper"}, "Items: 2 folders"},
      {{"-i", List("items.txt")}, {"a1.txt", "b2.jpg", "sub/d4.txt"}, "Items: 3 files"},
      {{"-i", List("folders.txt"), "-t", "folders"}, {"sub/deeper"}, "Items: 1 folders"},
      // The items file wins over -f and -p, and masks apply to -p listings only.
      {{"-i", List("items.txt"), "-f", "c3.TXT", "-p", path, "-msk", "*.jpg"},
       {"a1.txt", "b2.jpg", "sub/d4.txt"},
       "Items: 3 files"},
      // Empty pieces of -f are skipped; relative pieces are taken from the working folder.
      {{"-f", ";a1.txt;;" + At("sub/d4.txt") + ";"}, {"a1.txt", "sub/d4.txt"}, "Items: 2 files"},
      {{"-f", "b2.jpg", "-p", path, "-msk", "*.txt"}, {"b2.jpg"}, "Items: 1 files"},
      // The regex filter works on the whole path, whatever the source.
      {{"-p", path, "-s", "-r", "sub/"}, {"sub/d4.txt", "sub/deeper/e5.txt"}, "Items: 2 files"},
      {{"-p", path, "-r", "^/.*[13]\\.(txt|TXT)$"}, {"a1.txt", "c3.TXT"}, "Items: 2 files"},
      {{"-i", List("items.txt"), "-r", "jpg$"}, {"b2.jpg"}, "Items: 1 files"},
      {{"-f", "a1.txt;b2.jpg;sub/d4.txt", "-r", "/sub/"}, {"sub/d4.txt"}, "Items: 1 files"},
      {{"-t", "folders", "-p", path, "-s", "-r", "deeper$"}, {"sub/deeper"}, "Items: 1 folders"},
      {{"-p", path, "-r", "nomatch"}, {}, "Items: 0 files"},
  };
  for (const TSourceCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const test::TQorvcRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Has(c.ItemsLine)) << testing::PrintToString(run.Out);
    EXPECT_EQ(Sorted(run.Originals()), test::PathsIn(dir_, c.Expected));
  }
}

// The names may come through a pipe: standard input, or the shell's "<(...)".
TEST_F(QorvcItems, ItemsFileFromAPipe) {
  const std::string run = "\"$QORVC\" -v -e '" + methods_ + "' -i ";
  for (const std::string& script : {"printf 'a1.txt\\nsub/d4.txt\\n' | " + run + "/dev/stdin",
                                    run + "<(printf 'a1.txt\\nsub/d4.txt\\n')"}) {
    SCOPED_TRACE(script);
    const test::TQorvcRun piped = test::RunQorvcInBash(script, dir_);
    EXPECT_EQ(piped.ExitCode, 0) << testing::PrintToString(piped.Out);
    EXPECT_TRUE(piped.Has("Items: 2 files"));
    EXPECT_EQ(piped.Originals(), test::PathsIn(dir_, {"a1.txt", "sub/d4.txt"}));
  }
}

TEST_F(QorvcItems, PathListedTwiceEndsTheRunWithExitCodeOne) {
  for (const Lines& args : {Lines{"-f", "a1.txt;" + At("a1.txt")}, Lines{"-f", "b2.jpg;a1.txt;./a1.txt"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    Lines all = {"-e", methods_};
    all.insert(all.end(), args.begin(), args.end());
    const test::TQorvcRun run = RunQorvc(all, dir_);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, Lines{"Error: File already in list"});
    EXPECT_TRUE(fs::exists(dir_ / "a1.txt"));
    EXPECT_TRUE(fs::exists(dir_ / "b2.jpg"));
  }
}

// A name that is not valid UTF-8 is reported and left alone; the other items are renamed.
TEST_F(QorvcItems, NameThatIsNotUtf8IsSkippedWithALine) {
  test::WriteFileBytes(dir_ / "bad\xFF.txt", "x");
  test::WriteFileBytes(lists_ / "list.txt", "bad\xFF.txt\na1.txt\n");
  const Lines sources[] = {
      {"-f", "bad\xFF.txt;a1.txt"}, {"-i", List("list.txt")}, {"-p", dir_.string(), "-msk", "a1*;bad*"}};
  for (const Lines& source : sources) {
    SCOPED_TRACE(source[0]);
    Lines args = {"-e", methods_};
    args.insert(args.end(), source.begin(), source.end());
    const test::TQorvcRun run = RunQorvc(args, dir_);
    EXPECT_EQ(run.ExitCode, 0);
    const auto skipped = std::count_if(run.Out.begin(), run.Out.end(), [](const std::string& line) {
      return line.starts_with("Skipped: ") && line.find("not valid UTF-8") != std::string::npos;
    });
    EXPECT_EQ(skipped, 1) << testing::PrintToString(run.Out);
    EXPECT_TRUE(run.Has("Items: 1 files"));
    EXPECT_TRUE(fs::exists(dir_ / "bad\xFF.txt"));
    EXPECT_TRUE(run.Has("OK: 1"));
    // The second source finds the first one's result: rename it back.
    fs::rename(dir_ / "N_a1.txt", dir_ / "a1.txt");
  }
}

// A path where nothing is, given by -f or -i, is reported and skipped; the other items are renamed.
TEST_F(QorvcItems, PathThatIsGoneIsSkippedWithALine) {
  test::WriteFileBytes(lists_ / "list.txt", "gone.txt\na1.txt\n");
  for (const Lines& source : {Lines{"-f", "gone.txt;a1.txt"}, Lines{"-i", List("list.txt")}}) {
    SCOPED_TRACE(source[0]);
    Lines args = {"-e", methods_};
    args.insert(args.end(), source.begin(), source.end());
    const test::TQorvcRun run = RunQorvc(args, dir_);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), "Skipped: File not found: " + At("gone.txt")), 1)
        << testing::PrintToString(run.Out);
    EXPECT_TRUE(run.Has("Items: 1 files"));
    EXPECT_TRUE(run.Has("OK: 1"));
    fs::rename(dir_ / "N_a1.txt", dir_ / "a1.txt");
  }
}

struct TOrderCase {
  Lines Args;
  Lines Expected;
};

TEST(QorvcOrder, SortsByColumnKeyOrMetadataField) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::WriteFileBytes(dir / "a.txt", std::string(30, 'a'));
  test::WriteFileBytes(dir / "b.txt", std::string(10, 'b'));
  test::WriteFileBytes(dir / "c.txt", std::string(20, 'c'));
  const std::string methods = test::WritePrefixList(dir).string();
  const TOrderCase cases[] = {
      {{}, {"a.txt", "b.txt", "c.txt"}},
      {{"-od"}, {"c.txt", "b.txt", "a.txt"}},
      {{"-o", "filename"}, {"a.txt", "b.txt", "c.txt"}},
      {{"-o", "size"}, {"b.txt", "c.txt", "a.txt"}},
      {{"-orderdesc", "-order", "size"}, {"a.txt", "c.txt", "b.txt"}},
      // The column exists but cannot be sorted: the order stays as collected.
      {{"-o", "newfilename"}, {"c.txt", "a.txt", "b.txt"}},
      {{"-o", "newfilename", "-od"}, {"c.txt", "a.txt", "b.txt"}},
      // Keys compare with their case: "Filename" is a metadata field, which these files lack.
      {{"-o", "Filename"}, {"c.txt", "a.txt", "b.txt"}},
  };
  for (const TOrderCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    Lines args = {"-v", "-e", methods, "-f", "c.txt;a.txt;b.txt"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const test::TQorvcRun run = RunQorvc(args, dir);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Originals(), test::PathsIn(dir, c.Expected));
  }
}

}  // namespace
}  // namespace qorv
