// qorvc's command line: help texts, option errors and the order of the checks before a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/QorvcHarness.h"
#include "platform/Stuff_AppFiles.h"

namespace qorv {
namespace {

using test::Lines;
using test::RunQorvc;

// Starts the built qorvc through RunQorvc with wrong, odd or help-seeking arguments and compares
// its exit code and printed lines with tables of cases. The tests follow the path of a command
// line through the program: help and version first, then the options and their values, then the
// checks of files and folders, and last the errors met once the run has begun. Help ends with 0, a
// refused command line with 2, an error of the run with 1. The two constant texts are compared as
// whole vectors, so a blank line or a trailing space in them counts.
const Lines kHelp = {
    ProgramTitle,
    "",
    "Syntax: qorvc [options]",
    "",
    "Example: qorvc -e batch.qorv -p \"/tmp\" ",
    "",
    " -h, -help                       Display help.",
    " -v, -verify                     Verify results. Only test the batch.",
    " -e, -execute <methodlist file>  Execute batch method list file.",
    " -t, -type <files|folders>       Perform batch on files or folders.",
    "                                 Default: files.",
    " -p, -path <folder path>         Folder to perform batch on. ",
    "                                 Cannot be used with -i or -f.",
    " -s, -subs                       Also add items from sub folders. Only with -p.",
    " -i, -items <items file>         File containing files or folders to execute",
    "                                 batch on. Cannot be used with -p or -f.",
    " -f, -files <file1;file2...>     List of files (separated by ;) to perform the ",
    "                                 batch on. Cannot be used with -i or -p.",
    " -o, -order <column>             Column to sort items by. Default: filename",
    "                                 For more info type: qorvc -h order",
    " -od, -orderdesc                 Order in reverse order",
    " -l, -log <log file>             File to output batch result to.",
    " -m, -mode <rename|copy|move>    Batch mode. Default: rename.",
    " -d, -destination <dest folder>  Destination folder when using -m copy or ",
    "                                 -m move.",
    " -msk, -mask <mask1;mask2...>    Only perform batch on files matching this mask",
    "                                 Only with -p.",
    " -r, -regex                      Only perform batch on files matching this",
    "                                 regular expression. Only with -p.",
    " --help, --version               Display help or the version.",
    "",
    std::string("More information at ") + ProgramWebAddress,
};

// Expected answer to "-h order". The names stand in the order in which qorvc prints them, and the
// empty string is the blank line under the heading.
const Lines kOrderHelp = {
    ProgramTitle, "Sorting columns.", "",     "filename", "path", "extension", "createddate", "modifieddate",
    "index",      "size",             "Or use any metadata field",
};

struct THelpCase {
  Lines Args;
  // Null marks a case that must not print help; the test then expects the run to go on to its file
  // checks.
  const Lines* Expected;
};

// The arguments run from none at all to help names in odd places. A first argument that is no
// option gives the help just as an empty command line does, and a later "-h" does not, whereas
// "--help" does.
TEST(QorvcHelp, PrintsTheHelpOrTheColumnListWithExitCodeZero) {
  const THelpCase cases[] = {
      {{}, &kHelp},
      {{"batch.qorv"}, &kHelp},              // the first argument is no option
      {{"help", "order"}, &kHelp},           // neither is this one
      {{"-h"}, &kHelp},
      {{"-HELP", "-e", "x.qorv"}, &kHelp},   // help wins over everything after it
      {{"-h", "Order"}, &kHelp},             // "order" is compared with its case
      {{"-e", "x.qorv", "-h"}, nullptr},     // only the first argument asks for help
      {{"-h", "order"}, &kOrderHelp},
      {{"/H", "order"}, &kOrderHelp},
      {{"-help", "order", "-v"}, &kOrderHelp},
      {{"--help"}, &kHelp},
      {{"-e", "x.qorv", "--HELP", "-x"}, &kHelp},  // the GNU name counts anywhere
  };
  for (const THelpCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const test::TQorvcRun run = RunQorvc(c.Args);
    // Stands for {"-e", "x.qorv", "-h"}: "-h" is a known option there, so no error names it, and
    // the run stops at the method list, which the sandbox folder lacks. The continue keeps the
    // null pointer from being dereferenced below.
    if (c.Expected == nullptr) {
      EXPECT_EQ(run.ExitCode, 2);
      EXPECT_EQ(run.Out, Lines{"Method list file not found: x.qorv"});
      continue;
    }
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, *c.Expected);
  }
}

// "--version" is found in any position and letter case. In the second case "-v" alone would mean
// verify and "-x" would be an unknown option, yet neither gets a say.
TEST(QorvcHelp, VersionWithExitCodeZero) {
  for (const Lines& args : {Lines{"--version"}, Lines{"-v", "--Version", "-x"}}) {
    const test::TQorvcRun run = RunQorvc(args);
    EXPECT_EQ(run.ExitCode, 0);
    // The literals are joined by the compiler, so QORV_VERSION has to be a string literal itself.
    EXPECT_EQ(run.Out, Lines{"qorvc (Qorvane) " QORV_VERSION});
  }
}

TEST(QorvcHelp, OptionColumnIsThirtyThreeWide) {
  for (const std::string& line : kHelp) {
    if (line.starts_with(" ")) {
      // Index 33 counts from zero, so 33 characters come before the description: " -e, -execute
      // <methodlist file>" takes 31 and two spaces follow. Continuation lines start with a space
      // too and are held to the same column. On a line that is too short, at() throws and so fails
      // the test instead of reading past the end. Checking the constant is enough, since the help
      // test ties it to the program's output.
      EXPECT_NE(line.at(33), ' ') << line;
    }
  }
}

// One refused command line, shared by the two table tests below. Message is the complete output,
// not a part of it.
struct TErrorCase {
  Lines Args;
  std::string Message;
  int ExitCode;
};

// Every error of the command line prints one line: the bare message with exit code 2, "Error: " with 1.
TEST(QorvcOptions, ErrorsPrintOneLineWithTheirExitCode) {
  // An option followed by another option has no value: in "-p -s" the "-s" is not taken as a
  // folder. Bad values are shown in lower case, so "DELETE" comes back as "delete". When two
  // values are bad, the reading order picks the message: "-o -e m.qorv -d" lacks both a column and
  // a destination, and -d is read before -o. The last two cases pass this stage; they show that
  // the first of two -e counts and that a missing list is reported before a broken regex.
  const TErrorCase cases[] = {
      {{"-e"}, "Invalid batch method list file", 2},
      {{"-execute", ""}, "Invalid batch method list file", 2},
      {{"-e", "m.qorv", "-t"}, "Invalid item type", 2},
      {{"-e", "m.qorv", "-p"}, "Invalid folder path", 2},
      {{"-e", "m.qorv", "-p", "-s"}, "Invalid folder path", 2},
      {{"-e", "m.qorv", "-p", "/S"}, "Invalid folder path", 2},  // "/S" is the option -s
      {{"-e", "m.qorv", "-i"}, "Invalid items file", 2},
      {{"-e", "m.qorv", "-l"}, "Invalid log file", 2},
      {{"-e", "m.qorv", "-f"}, "Invalid list of files", 2},
      {{"-e", "m.qorv", "-msk"}, "Invalid file mask", 2},
      {{"-e", "m.qorv", "-r"}, "Invalid regular expression mask", 2},
      {{"-e", "m.qorv", "-m"}, "Invalid batch mode", 2},
      {{"-e", "m.qorv", "-d", "/destination"}, "Invalid destination folder", 2},
      {{"-e", "m.qorv", "-o", "-od"}, "Invalid order column", 2},
      {{"-e", "m.qorv", "-m", "DELETE"}, "Invalid batch mode: delete", 2},
      {{"-e", "m.qorv", "-t", "x"}, "Invalid item type: x", 2},
      {{"-e", "m.qorv", "-TYPE", "Files2"}, "Invalid item type: files2", 2},
      // The values are read in a fixed order (-e, -t, -p, -i, -l, -f, -msk, -r, -m, -d, -o), whatever the
      // order on the command line.
      {{"-m", "bad", "-t", "bad", "-e", "m.qorv"}, "Invalid item type: bad", 2},
      {{"-o", "-e", "m.qorv", "-d"}, "Invalid destination folder", 2},
      {{"-r", "-p", "/tmp", "-l"}, "Invalid log file", 2},
      // An unknown option is named, before any other check.
      {{"-verify", "-X"}, "Unknown option: -X (qorvc --help lists the options)", 2},
      {{"-e", "m.qorv", "-p", "/tmp", "--verbose"}, "Unknown option: --verbose (qorvc --help lists the options)", 2},
      {{"-e", "-"}, "Unknown option: - (qorvc --help lists the options)", 2},
      {{"-v", "-e", "missing.qorv", "-e", "other.qorv"}, "Method list file not found: missing.qorv", 2},
      {{"-e", "m.qorv", "-r", "("}, "Method list file not found: m.qorv", 2},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    // Runs in the sandbox folder, which must hold no m.qorv: the last case depends on that file
    // being absent.
    const test::TQorvcRun run = RunQorvc(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Out, Lines{c.Message});
  }
}

// The checks before a run, in their order; each case also breaks every later check.
TEST(QorvcOptions, ChecksComeInTheirOrder) {
  // Resolves symbolic links, so that the absolute paths built here match those qorvc forms from
  // its working folder.
  const test::fs::path dir = std::filesystem::canonical(test::NewTempDir());
  // A list that exists and loads, needed to get past the first two checks.
  const std::string methods = test::WritePrefixList(dir).string();
  const std::string missing = (dir / "missing").string();
  // Each row repairs what the row before tripped over and leaves later faults in place. The
  // messages differ in how they show a path: the items file appears as typed, the relative folder
  // "missing" as an absolute path. In the last row the file "a" does not exist either, but the
  // destination is checked before the items are looked up.
  const TErrorCase cases[] = {
      {{"-p", missing, "-m", "move"}, "No method list file", 2},
      {{"-e", "none.qorv", "-i", missing, "-p", missing, "-m", "copy"}, "Method list file not found: none.qorv", 2},
      {{"-e", methods, "-i", "missing.txt", "-p", missing, "-m", "move"}, "Items file not found: missing.txt", 2},
      {{"-e", methods, "-p", "missing", "-m", "move"}, "Folder path not found: " + missing, 2},
      {{"-e", methods, "-p", "/Missing/Case"}, "Folder path not found: /Missing/Case", 2},
      {{"-e", methods, "-m", "move"}, "No items file, folder path, or files list supplied", 2},
      {{"-e", methods, "-p", dir.string(), "-m", "Move"},
       "Destination folder needed when using the copy or move batch mode", 2},
      {{"-e", methods, "-f", "a", "-m", "copy"}, "Destination folder needed when using the copy or move batch mode",
       2},
  };
  for (const TErrorCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    // The working folder matters here, because the relative "missing" must turn into the absolute
    // path in the table.
    const test::TQorvcRun run = RunQorvc(c.Args, dir);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_EQ(run.Out, Lines{c.Message});
  }
}

// Both faults show only when the list is loaded or the expression compiled, after the command line
// has been accepted, hence exit code 1 and not 2.
TEST(QorvcOptions, BadMethodListOrRegexIsAnErrorWithExitCodeOne) {
  const test::fs::path dir = std::filesystem::canonical(test::NewTempDir());
  const std::string methods = test::WritePrefixList(dir).string();
  // Well-formed JSON with an unknown method name, so it is the content that is refused and not the
  // syntax.
  test::WriteFileBytes(dir / "bad.qorv", "{\"methods\": [{\"methodname\": \"nosuchmethod\"}]}");
  test::WriteFileBytes(dir / "a.txt", "a");

  test::TQorvcRun run = RunQorvc({"-e", methods, "-p", dir.string(), "-r", "("}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  // ASSERT, not EXPECT: the next line reads the first element, which an empty output would not
  // have.
  ASSERT_EQ(run.Out.size(), 1u);
  EXPECT_TRUE(run.Out[0].starts_with("Error: ")) << run.Out[0];

  run = RunQorvc({"-e", "bad.qorv", "-p", dir.string()}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  ASSERT_EQ(run.Out.size(), 1u);
  EXPECT_TRUE(run.Out[0].starts_with("Error: ")) << run.Out[0];
  // Checked after both runs. Neither had -v, so a run that got as far as renaming would have left
  // N_a.txt in its place.
  EXPECT_TRUE(std::filesystem::exists(dir / "a.txt"));
}

// "-x", "/x" and any letter case name the same option; a "/" argument that is no option name is a value and
// keeps its case.
TEST(QorvcOptions, SlashAndUpperCaseFormsAreOptionsAndPathsAreValues) {
  const test::fs::path dir = std::filesystem::canonical(test::NewTempDir());
  const std::string methods = test::WritePrefixList(dir).string();
  // The capital in "In" shows that a value is not put in lower case along with the option names.
  test::MakeFiles(dir / "In", {"a.txt"});
  const std::string in = (dir / "In").string();
  // The same command line in four spellings. The values of -e and -p start with "/" as well, so
  // qorvc has to tell "/p" from a path by the option names it knows.
  const Lines forms[] = {
      {"-e", methods, "-p", in, "-v"},
      {"/e", methods, "/p", in, "/v"},
      {"-E", methods, "-PATH", in, "-Verify"},
      {"/EXECUTE", methods, "/Path", in, "/VERIFY"},
  };
  for (const Lines& args : forms) {
    SCOPED_TRACE(testing::PrintToString(args));
    const test::TQorvcRun run = RunQorvc(args, dir);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Has("Running batch in test mode"));
    EXPECT_EQ(run.NewPaths(), Lines{in + "/N_a.txt"});
  }
  // Holds only if -v was understood in all four spellings, since a real run would have renamed the
  // file.
  EXPECT_TRUE(std::filesystem::exists(dir / "In" / "a.txt"));
}

}  // namespace
}  // namespace qorv
