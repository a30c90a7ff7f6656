// qorvc's batch runs: the lines of a test run and a real one, copy and move, results that fail, and the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "console/QorvcHarness.h"
#include "base/Regex.h"
#include "platform/Stuff_AppFiles.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::RunQorvc;

// Runs qorvc over small folders of temporary files and checks three things against each other: the
// lines it prints, the files on disk afterwards, and the undo lists and logs it writes. A typical
// test makes the files, writes a method list, calls RunQorvc and takes the printed paths apart
// with the harness. MakeFiles stores each file's own name as its content, so a renamed file can
// still be recognised by what it holds. Method lists and logs mostly lie outside the listed
// folder, where "-p" would otherwise pick them up as items. Exit code 3 means that the run
// finished with failed items.
constexpr char kReplaceUnderscore[] = R"({"methodname": "replace", "replace": "_", "replacewith": "-"})";

// The child inherits this environment, so both sides mean the same folder. XDG_CONFIG_HOME must be
// set, because a path cannot be built from the null pointer that getenv would return.
fs::path UndoFolder() { return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Pemdrake/Qorvane 4/Data/UndoLists"; }

// Paths of the undo lists present now, in no particular order.
Lines UndoFiles() {
  Lines files;
  // Before the first real run the folder may not exist. With an error code the iterator is then
  // simply at its end and the result is empty, where the other overload would throw.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(UndoFolder(), ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  return files;
}

// The lines after the title, which holds the time of the run in the locale's short date and long time formats
// (with LC_ALL=C: mm/dd/yy hh:nn:ss).
Lines AfterTitle(const test::TQorvcRun& run) {
  // The ASSERT macros work only in functions that return void, so an empty output is recorded as a
  // failure here and handled by the return below.
  EXPECT_FALSE(run.Out.empty());
  if (run.Out.empty()) return {};
  // The title is quoted so that characters with a meaning in a regex match as themselves; only the
  // shape of the date and time is checked.
  TRegex title("^" + QuoteRegex(ProgramTitle) + " - \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$");
  EXPECT_TRUE(title.IsMatch(run.Out[0])) << run.Out[0];
  return Lines(run.Out.begin() + 1, run.Out.end());
}

// The order of the two runs is fixed: the test run must leave the files as they were for the real
// run to rename.
TEST(QorvcRun, TestModeChangesNothingAndTheRealRunRenamesAndWritesUndo) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"one_a.txt", "two_b.txt"});
  const fs::path lists = fs::canonical(test::NewTempDir());
  const std::string methods = test::WriteMethodList(lists, kReplaceUnderscore).string();
  // The undo folder is shared with other tests of the same sandbox, so the test compares counts
  // and does not expect an empty folder.
  const std::size_t undoBefore = UndoFiles().size();
  const std::string a = (dir / "one_a.txt").string(), b = (dir / "two_b.txt").string();
  const std::string newA = (dir / "one-a.txt").string(), newB = (dir / "two-b.txt").string();

  // The lines after the title of a run over the two files.
  const auto expected = [&](bool testMode) {
    // The two runs may differ in the first line and in the closing one, nowhere else; the test run
    // thus has to foretell the real results exactly.
    return Lines{testMode ? "Running batch in test mode" : "Running batch",
                 "",
                 "Items: 2 files",
                 "Methods: 1 - replace",
                 "Batch mode: Rename",
                 "",
                 test::ResultLine("OK", a, newA),
                 test::ResultLine("OK", b, newB),
                 "",
                 testMode ? "Test batch ended" : "Batch ended",
                 "OK: 2",
                 "Failed: 0",
                 ""};
  };

  test::TQorvcRun run = RunQorvc({"-v", "-e", methods, "-p", dir.string()});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(AfterTitle(run), expected(true));
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_FALSE(fs::exists(newA));
  EXPECT_EQ(UndoFiles().size(), undoBefore);

  run = RunQorvc({"-e", methods, "-p", dir.string()});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(AfterTitle(run), expected(false));
  EXPECT_FALSE(fs::exists(a));
  // The content is the old name, which proves that the original file was moved here and not a new
  // one created.
  EXPECT_EQ(test::ReadFileBytes(newA), "one_a.txt");
  EXPECT_EQ(test::ReadFileBytes(newB), "two_b.txt");
  const Lines undo = UndoFiles();
  ASSERT_EQ(undo.size(), undoBefore + 1);
  // Directory order does not tell which list is the new one, so all of them are searched for the
  // new name.
  EXPECT_TRUE(std::any_of(undo.begin(), undo.end(), [](const std::string& file) {
    return test::ReadFileBytes(file).find("one-a.txt") != std::string::npos;
  })) << "no undo list names the new file";
}

// The name passes through the list in order: "x_1.txt" becomes "x-1.txt" by the replacement, stays
// so at the inactive method, and becomes "003x-1.txt" by the counter. The "Methods:" line still
// counts three.
TEST(QorvcRun, MethodNamesListEveryMethodInactiveOnesToo) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"x_1.txt"});
  // If this method ran despite being inactive, the "x" in the result would be a capital.
  const std::string inactiveCase =
      R"({"methodname": "newcase", "active": false, "newcasetype": "upper", "newcaselocation": "all"})";
  const std::string counter = R"({"methodname": "add", "add": "<Inc Nr:3>", "position": "1"})";
  const std::string methods =
      test::WriteMethodList(dir, std::string(kReplaceUnderscore) + ", " + inactiveCase + ", " + counter).string();
  // The method list lies in the same folder, so the item is named with -f instead of listing the
  // folder with -p.
  const test::TQorvcRun run = RunQorvc({"-v", "-e", methods, "-f", (dir / "x_1.txt").string()});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Has("Methods: 3 - replace, newcase, add")) << testing::PrintToString(run.Out);
  // The counter's argument is its start and its least width.
  EXPECT_EQ(run.NewPaths(), Lines{(dir / "003x-1.txt").string()});
}

// The README's example: the shipped method list over three files.
TEST(QorvcRun, ShippedExampleMethodList) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"Beach day.jpg", "Holiday photo.jpg", "Old town.jpg"});
  const test::TQorvcRun run = RunQorvc(
      {"-v", "-e", QORV_TEST_SOURCE_DIR "/../resources/BatchMethods/example.qorv", "-p", dir.string()});
  EXPECT_EQ(run.ExitCode, 0);
  // The numbers follow the default order by file name: "Beach day.jpg" comes first and gets 001.
  // Spaces turn into underscores.
  EXPECT_EQ(run.NewPaths(), test::PathsIn(dir, {"001_Beach_day.jpg", "002_Holiday_photo.jpg", "003_Old_town.jpg"}));
}

// One combination of settings from the method list and the command line, with what must be true on
// disk afterwards. A copy keeps the original and fills the output folder, a move only fills the
// output folder, a rename does neither.
struct TModeCase {
  std::string FileKeys;  // top-level keys of the method list; OUT and OTHER stand for the folders
  Lines Args;            // OUT stands for the output folder
  std::string ModeLine;
  bool OriginalStays;
  bool InOutputFolder;
};

// Continues after the inserted value, so a key inside the value is not replaced again and the loop
// comes to an end. Key must not be empty: find would match it at every position and the loop would
// not stop.
std::string ReplaceAll(std::string text, std::string_view key, const std::string& value) {
  for (std::size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
    text.replace(at, key.size(), value);
  return text;
}

// Paths put in for OTHER are searched for OUT in the second pass, so they must not contain it in
// capitals. The folder names used here are in lower case.
std::string Substitute(const std::string& text, const fs::path& out, const fs::path& other) {
  return ReplaceAll(ReplaceAll(text, "OTHER", other.string()), "OUT", out.string());
}

// The command line wins over the method list's batch mode and output folder.
TEST(QorvcRun, CopyAndMoveFromCommandLineOrMethodList) {
  // A destination alone does not change the mode: with just "-d OUT" the file is renamed where it
  // is. The last row is the counterpart, where "-m rename" makes the list's output folder
  // irrelevant.
  const TModeCase cases[] = {
      {"", {"-m", "copy", "-d", "OUT"}, "Batch mode: Copy", true, true},
      {"", {"-m", "MOVE", "-destination", "OUT"}, "Batch mode: Move", false, true},
      {"", {"-d", "OUT"}, "Batch mode: Rename", false, false},
      {R"("batchmode": "copy", "outputfolder": "OUT")", {}, "Batch mode: Copy", true, true},
      {R"("batchmode": "copy", "outputfolder": "OTHER")", {"-d", "OUT"}, "Batch mode: Copy", true, true},
      {R"("batchmode": "copy", "outputfolder": "OTHER")", {"-m", "move", "-d", "OUT"}, "Batch mode: Move", false,
       true},
      {R"("batchmode": "move", "outputfolder": "OUT")", {"-m", "rename"}, "Batch mode: Rename", false, false},
  };
  for (const TModeCase& c : cases) {
    SCOPED_TRACE(c.FileKeys + " " + testing::PrintToString(c.Args));
    const fs::path dir = fs::canonical(test::NewTempDir());
    const fs::path out = fs::canonical(test::NewTempDir("out"));
    // Serves two ends: it keeps the method list out of the listed folder, and it is the wrong
    // destination that -d must override.
    const fs::path other = fs::canonical(test::NewTempDir("other"));
    test::MakeFiles(dir, {"a.txt"});
    const std::string methods = test::WritePrefixList(other, Substitute(c.FileKeys, out, other)).string();
    Lines args = {"-e", methods, "-p", dir.string()};
    for (const std::string& arg : c.Args) args.push_back(Substitute(arg, out, other));

    const test::TQorvcRun run = RunQorvc(args);
    EXPECT_EQ(run.ExitCode, 0) << testing::PrintToString(run.Out);
    EXPECT_TRUE(run.Has(c.ModeLine)) << testing::PrintToString(run.Out);
    // Where the file has to be, whichever side the mode came from.
    const fs::path target = (c.InOutputFolder ? out : dir) / "N_a.txt";
    EXPECT_EQ(run.NewPaths(), Lines{target.string()});
    EXPECT_EQ(fs::exists(dir / "a.txt"), c.OriginalStays);
    EXPECT_TRUE(fs::exists(target));
    // Tells an overridden output folder from one that was used in spite of -d.
    EXPECT_FALSE(fs::exists(other / "N_a.txt"));
  }
}

// Both the source and the destination are relative, and the result lines must show them as
// absolute paths below the working folder.
TEST(QorvcRun, RelativeDestinationIsTakenFromTheWorkingFolder) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"in/a.txt"});
  fs::create_directories(dir / "out");
  const std::string methods = test::WritePrefixList(dir).string();
  const test::TQorvcRun run = RunQorvc({"-e", methods, "-p", "in", "-m", "copy", "-d", "out"}, dir);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Originals(), Lines{(dir / "in/a.txt").string()});
  EXPECT_EQ(run.NewPaths(), Lines{(dir / "out/N_a.txt").string()});
  EXPECT_TRUE(fs::exists(dir / "out/N_a.txt"));
}

// One way for two names to meet at a-1.txt. Failed also gives the number expected in the "Failed:"
// line.
struct TClashCase {
  std::string Rule;  // top-level keys of the method list
  Lines Filter;
  std::string Status;
  Lines Failed;  // the items that fail; each wants the name a-1.txt
};

// An item whose target exists fails, in test mode too; the others go on; the exit code is 3. The method list's
// name-collision rule decides the status: "ignore" leaves the clash to the existence check, "fail" (the default)
// fails it as a possible duplicate, and so every item that takes part in it.
TEST(QorvcRun, FailedItemsGiveTheirStatusTextAndExitCodeThree) {
  constexpr char kDuplicate[] = "Possibility of multiple files with the same name";
  // The replacement turns a_1.txt into a-1.txt, which is there already. With the filter "_" the
  // existing file is no item, so a_1.txt fails alone. Without it a-1.txt is an item that keeps its
  // name, and both fail. The filter looks at the whole path, so the temporary folder's path must
  // hold no underscore.
  const TClashCase cases[] = {
      {R"("namecollision.rule": "ignore")", {"-r", "_"}, "File already exists", {"a_1.txt"}},
      {"", {"-r", "_"}, kDuplicate, {"a_1.txt"}},
      {"", {}, kDuplicate, {"a_1.txt", "a-1.txt"}},
  };
  for (const TClashCase& c : cases) {
    for (const bool verify : {true, false}) {
      SCOPED_TRACE(c.Rule + testing::PrintToString(c.Filter) + (verify ? " test mode" : " real run"));
      // A new folder for each pass, since a real run renames b_2.txt and would spoil the next one.
      const fs::path dir = fs::canonical(test::NewTempDir());
      test::MakeFiles(dir, {"a_1.txt", "a-1.txt", "b_2.txt"});
      // A folder of its own keeps m.qorv from being listed, which would raise the "OK:" count
      // above 1.
      const std::string methods = test::WriteMethodList(test::NewTempDir(), kReplaceUnderscore, c.Rule).string();
      Lines args = {"-e", methods, "-p", dir.string()};
      args.insert(args.end(), c.Filter.begin(), c.Filter.end());
      if (verify) args.push_back("-v");
      const test::TQorvcRun run = RunQorvc(args);
      EXPECT_EQ(run.ExitCode, 3);
      for (const std::string& failed : c.Failed) {
        const std::string line = test::ResultLine(c.Status, dir / failed, dir / "a-1.txt");
        EXPECT_TRUE(run.Has(line)) << line << "\n" << testing::PrintToString(run.Out);
      }
      EXPECT_TRUE(run.Has(test::ResultLine("OK", dir / "b_2.txt", dir / "b-2.txt")));
      EXPECT_TRUE(run.Has("OK: 1"));
      EXPECT_TRUE(run.Has(fmt::format("Failed: {}", c.Failed.size())));
      // The existing file still has its own content, so the clash did not overwrite it.
      EXPECT_EQ(test::ReadFileBytes(dir / "a-1.txt"), "a-1.txt");
      EXPECT_TRUE(fs::exists(dir / "a_1.txt"));
      // The item without a clash is renamed in spite of the failures beside it, but only in the
      // real run.
      EXPECT_EQ(fs::exists(dir / "b-2.txt"), !verify);
    }
  }
}

// The destination is an ordinary file, so making a folder of that name fails with the system's
// "Not a directory". The whole status is compared, to show that no general text is put before or
// after the reason.
TEST(QorvcRun, FileOperationThatFailsGivesThePreciseReasonAlone) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"a.txt", "not-a-folder"});
  const std::string methods = test::WritePrefixList(test::NewTempDir()).string();
  const test::TQorvcRun run =
      RunQorvc({"-e", methods, "-f", (dir / "a.txt").string(), "-m", "move", "-d", (dir / "not-a-folder").string()});
  EXPECT_EQ(run.ExitCode, 3);
  const Lines statuses = run.Statuses();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0],
            fmt::format("Could not create folder \"{}\": Not a directory", (dir / "not-a-folder").string()));
  EXPECT_TRUE(run.Has("Failed: 1"));
  EXPECT_TRUE(fs::exists(dir / "a.txt"));
}

// A broken expression inside a method counts against the item: a result line is printed and the
// exit code is 3. The same "(" given with -r ends the run with 1 before there are any results.
TEST(QorvcRun, MethodErrorOnAnItemIsItsStatusWithTheDetail) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"a.txt"});
  const std::string methods =
      test::WriteMethodList(dir, R"({"methodname": "replace", "replace": "(", "regularexpressions": true})").string();
  const test::TQorvcRun run = RunQorvc({"-e", methods, "-f", (dir / "a.txt").string()});
  EXPECT_EQ(run.ExitCode, 3);
  const Lines statuses = run.Statuses();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_TRUE(statuses[0].starts_with("Invalid regular expression: ")) << statuses[0];
  EXPECT_TRUE(fs::exists(dir / "a.txt"));
}

// Permission bits of Path, with setuid, setgid and sticky but without the file type. lstat looks
// at a link itself and not at its target. If the call fails, the zeroed struct gives 0, which
// matches none of the expected modes.
unsigned ModeOf(const fs::path& path) {
  struct stat st{};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A real run on a fresh account (umask 022, no ~/.config yet): the folders that qorvc makes for its data, its undo
// list and a log in the XDG state folder are its user's alone; the state folder that was there keeps its mode.
TEST(QorvcRun, FilesOfAFreshAccountArePrivate) {
  // The child inherits this mask. Under 022 a folder made the plain way gets 0755 and a file 0644,
  // so 0700 and 0600 below can come only from qorvc asking for them. It must be set before the
  // state folder is created, which is expected to have 0755.
  const mode_t oldMask = umask(022);
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"a_1.txt"});
  const std::string methods = test::WriteMethodList(dir, kReplaceUnderscore).string();
  const fs::path home = fs::canonical(test::NewTempDir("home"));
  fs::create_directories(home / ".local/state");
  const fs::path log = home / ".local/state/qorvc.log";
  // The settings replace the sandbox's folders for this child alone; the test process keeps its
  // own environment.
  const test::TQorvcRun run =
      RunQorvc({"-e", methods, "-p", dir.string(), "-l", log.string()}, dir,
               {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                "XDG_STATE_HOME=" + (home / ".local/state").string()});
  // The mask belongs to the whole process, so it is put back before the first ASSERT that could
  // leave the test early.
  umask(oldMask);
  EXPECT_EQ(run.ExitCode, 0) << testing::PrintToString(run.Out);
  EXPECT_TRUE(fs::exists(dir / "a-1.txt"));

  const fs::path data = home / ".config/Pemdrake/Qorvane 4/Data";
  for (const fs::path& folder :
       {home / ".config", home / ".config/Pemdrake", data.parent_path(), data, data / "UndoLists"}) {
    EXPECT_EQ(ModeOf(folder), 0700u) << folder;
  }
  std::vector<fs::path> undoFiles;
  for (const auto& entry : fs::directory_iterator(data / "UndoLists")) undoFiles.push_back(entry.path());
  // The home is new, so the one real run accounts for the single list.
  ASSERT_EQ(undoFiles.size(), 1u);
  EXPECT_EQ(ModeOf(undoFiles[0]), 0600u);
  EXPECT_EQ(ModeOf(log), 0600u);
  EXPECT_EQ(ModeOf(home / ".local/state"), 0755u);
}

// "-t folders -s" over nested folders: the real run renames every one of them as its test run showed, each
// folder from where the one above it went.
TEST(QorvcRun, NestedFoldersAreRenamedAsTheTestRunShowed) {
  // Renaming A moves everything below it, so the paths collected for A/B and A/B/C no longer exist
  // when their turn comes.
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"A/B/C/f.txt", "A/X/g.txt"});
  const std::string methods = test::WritePrefixList(test::NewTempDir()).string();
  const Lines args = {"-e", methods, "-t", "folders", "-p", dir.string(), "-s"};
  Lines testArgs = args;
  testArgs.insert(testArgs.begin(), "-v");
  // The preview has to run first, on the untouched tree; afterwards the same arguments would find
  // the renamed folders.
  const test::TQorvcRun preview = RunQorvc(testArgs);
  const test::TQorvcRun run = RunQorvc(args);
  EXPECT_EQ(run.ExitCode, 0) << testing::PrintToString(run.Out);
  EXPECT_EQ(run.Statuses(), Lines(4, "OK"));
  EXPECT_EQ(run.Originals(), test::PathsIn(dir, {"A", "A/B", "A/B/C", "A/X"}));
  // Each printed path shows the folder under its original parent: "A/N_B", although the folder
  // ends up as N_A/N_B. The reads at the end of the test check the real places.
  EXPECT_EQ(run.NewPaths(), test::PathsIn(dir, {"N_A", "A/N_B", "A/B/N_C", "A/N_X"}));
  EXPECT_EQ(run.Statuses(), preview.Statuses());
  EXPECT_EQ(run.NewPaths(), preview.NewPaths());
  // The content is the path the file was created with, so it shows that the right file arrived
  // here.
  EXPECT_EQ(test::ReadFileBytes(dir / "N_A/N_B/N_C/f.txt"), "A/B/C/f.txt");
  EXPECT_EQ(test::ReadFileBytes(dir / "N_A/N_X/g.txt"), "A/X/g.txt");
}

// An ID3v2.3 tag with text frames (Latin-1), each an id and its text.
std::string Id3v23(const std::vector<std::pair<std::string, std::string>>& frames) {
  // Writes n as four bytes, highest first, with the given number of bits in each. With 8 bits this
  // is plain big-endian; with 7 the top bit of each byte stays clear, as ID3 wants for the size of
  // the tag: 200 becomes 00 00 01 48 in hex.
  const auto be32 = [](std::size_t n, int bits) {
    std::string bytes;
    for (int shift = 3 * bits; shift >= 0; shift -= bits)
      bytes += static_cast<char>((n >> shift) & ((1u << bits) - 1));
    return bytes;
  };
  std::string body;
  // The size of a frame covers the encoding byte and the text, hence the 1. The three zero bytes
  // are two of flags and the encoding, where 0 means Latin-1. Ids must be four characters long.
  // The artist ".." takes 4 + 4 + 3 + 2 = 13 bytes.
  for (const auto& [id, text] : frames) body += id + be32(text.size() + 1, 8) + std::string(3, '\0') + text;
  // Version byte 3, revision 0, no flags. The size in the header leaves out the header's own ten
  // bytes.
  return "ID3" + std::string{'\3', '\0', '\0'} + be32(body.size(), 7) + body;
}

// A tag value of ".." makes no ".." of a folder: the file stays below the destination's fixed folders.
TEST(QorvcRun, TagValuesNeverLeadOutOfTheDestination) {
  // Were the artist ".." used as it is, Music/../.config/autostart would lead to .config/autostart
  // in the home folder. It becomes "--" instead, while ".config" may stay, being an ordinary
  // folder name.
  const fs::path dir = fs::canonical(test::NewTempDir());
  const fs::path home = fs::canonical(test::NewTempDir("home"));
  test::WriteFileBytes(dir / "song.mp3",
                       Id3v23({{"TPE1", ".."}, {"TALB", ".config"}, {"TIT2", "autostart"}}) + std::string(64, '\0'));
  const std::string methods = test::WritePrefixList(test::NewTempDir()).string();
  const test::TQorvcRun run = RunQorvc({"-e", methods, "-f", (dir / "song.mp3").string(), "-m", "move", "-d",
                                        (home / "Music/<Artist>/<Album>/<Title>/").string()});
  EXPECT_EQ(run.ExitCode, 0) << testing::PrintToString(run.Out);
  const fs::path target = home / "Music/--/.config/autostart/N_song.mp3";
  EXPECT_EQ(run.NewPaths(), Lines{target.string()});
  EXPECT_TRUE(fs::exists(target));
  // Would exist if the path had climbed out of Music.
  EXPECT_FALSE(fs::exists(home / ".config"));
}

// The log's form of the printed lines: each ends with CR LF, blank ones included.
std::string AsLog(const Lines& lines) {
  std::string log;
  for (const std::string& line : lines) log += line + "\r\n";
  return log;
}

// The log must hold its old text, then both runs byte for byte. The runs' own output serves as the
// expected text, since the titles hold times that the test cannot know beforehand. The listed
// files lie in a subfolder, away from the log and the method list.
TEST(QorvcLog, RunsAreAppendedWithCrLfAsUtf8) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"files/\xC3\xA9t\xC3\xA9_1.txt"});
  const std::string methods = test::WriteMethodList(dir, kReplaceUnderscore).string();
  test::WriteFileBytes(dir / "run.log", "earlier\r\n");

  // A test run, so the file still has its old name for the second run.
  const test::TQorvcRun first = RunQorvc({"-v", "-e", methods, "-p", "files", "-l", "run.log"}, dir);
  const test::TQorvcRun second = RunQorvc({"-e", methods, "-p", "files", "-log", "run.log"}, dir);
  EXPECT_EQ(first.ExitCode, 0);
  EXPECT_EQ(second.ExitCode, 0);
  EXPECT_TRUE(second.Has(
      test::ResultLine("OK", dir / "files/\xC3\xA9t\xC3\xA9_1.txt", dir / "files/\xC3\xA9t\xC3\xA9-1.txt")));
  EXPECT_EQ(test::ReadFileBytes(dir / "run.log"), "earlier\r\n" + AsLog(first.Out) + AsLog(second.Out));
}

// The log of the run is written while the items run, so it is never one of them, however it is named.
TEST(QorvcLog, LogIsNoItem) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"a b.txt", "c d.txt"});
  const std::string methods = QORV_TEST_SOURCE_DIR "/../resources/BatchMethods/example.qorv";
  // The log meets the items in two ways: found by listing the folder, and named outright with -f.
  const Lines sources[] = {{"-p", dir.string()}, {"-f", "a b.txt;run.log;c d.txt"}};
  for (const Lines& source : sources) {
    SCOPED_TRACE(testing::PrintToString(source));
    // The extra "/./" spells the path differently from the item's, so comparing the two as plain
    // text would not recognise the log.
    Lines args = {"-v", "-e", methods, "-l", dir.string() + "/./run.log"};
    args.insert(args.end(), source.begin(), source.end());
    const test::TQorvcRun run = RunQorvc(args, dir);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Originals(), (Lines{(dir / "a b.txt").string(), (dir / "c d.txt").string()}));
    EXPECT_TRUE(run.Has("OK: 2"));
  }
  const test::TQorvcRun real = RunQorvc({"-e", methods, "-p", dir.string(), "-l", "run.log"}, dir);
  EXPECT_EQ(real.ExitCode, 0);
  // As an item the log would have come third and been given a numbered name; it must still be
  // there under its own.
  EXPECT_TRUE(fs::is_regular_file(dir / "run.log"));
  EXPECT_TRUE(fs::is_regular_file(dir / "002_c_d.txt"));
}

// Errors found after the log is open reach it too; errors of the command line are printed only.
TEST(QorvcLog, ErrorsOfTheRunReachTheLog) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  const std::string methods = test::WritePrefixList(dir).string();
  test::MakeFiles(dir, {"x"});
  const std::string log = (dir / "err.log").string();

  // The missing destination is noticed after the log is opened, so the message appears in both
  // places although the exit code is 2.
  test::TQorvcRun run = RunQorvc({"-e", methods, "-p", dir.string(), "-m", "move", "-l", log});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, Lines{"Destination folder needed when using the copy or move batch mode"});
  EXPECT_EQ(test::ReadFileBytes(log), AsLog(run.Out));

  run = RunQorvc({"-e", methods, "-f", "x;x", "-l", log}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  // The second run appends, so the first run's line is still in front.
  EXPECT_EQ(test::ReadFileBytes(log), AsLog({"Destination folder needed when using the copy or move batch mode",
                                            "Error: File already in list"}));

  const std::string other = (dir / "other.log").string();
  // "erase" is refused while the options are read, before the log is opened, so no file may
  // appear.
  run = RunQorvc({"-e", methods, "-p", dir.string(), "-m", "erase", "-l", other});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, Lines{"Invalid batch mode: erase"});
  EXPECT_FALSE(fs::exists(other));
}

TEST(QorvcLog, LogThatCannotBeOpenedIsAnErrorBeforeAnythingRuns) {
  const fs::path dir = fs::canonical(test::NewTempDir());
  test::MakeFiles(dir, {"a.txt"});
  const std::string methods = test::WritePrefixList(test::NewTempDir()).string();
  // Two ways for opening to fail: the log's folder does not exist, or the path is itself a folder.
  for (const std::string& log : {(dir / "missing/run.log").string(), dir.string()}) {
    SCOPED_TRACE(log);
    const test::TQorvcRun run = RunQorvc({"-e", methods, "-p", dir.string(), "-l", log});
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_EQ(run.Out.size(), 1u) << testing::PrintToString(run.Out);
    EXPECT_TRUE(run.Out[0].starts_with("Error: ")) << run.Out[0];
    // The command asks for a real run, so the unchanged name shows that qorvc stopped before the
    // first item.
    EXPECT_TRUE(fs::exists(dir / "a.txt"));
  }
}

}  // namespace
}  // namespace qorv
