#include "items/ExifToolUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "items/BatchList.h"
#include "items/FileLauncher.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "platform/Stuff_AppFiles.h"
#include "support/FakeExifTool.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr char kCapabilities[] =
    "12.57\n"
    "Supported file extensions:\n"
    "  PDF RAF\n"
    "  APE\n"
    "Writable file extensions:\n"
    "  PDF JPG\n";

// One file's block as ExifTool prints it for "-args": a header, the version line, the path, then Lines.
std::string Block(const fs::path& path, std::initializer_list<std::string> lines) {
  std::string text = "======== " + path.string() + "\n-ExifToolVersion=12.57\n-FileName=" + path.filename().string() +
                     "\n-Directory=" + path.parent_path().string() + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class ExifToolUtilTest : public testing::Test {
 protected:
  void SetUp() override {
    program_ = test::NewTempDir("exe");
    files_ = test::NewTempDir("files");
    appfiles::testing::ResetAppFolders(program_.string());
    test::InstallFakeExifTool(program_);
    test::WriteFileBytes(program_ / "caps", kCapabilities);
    TExifToolUtil().QueryCapabilities();
  }
  void TearDown() override {
    // Leaves the extension lists empty for the other tests.
    fs::remove(program_ / "exiftool");
    const test::TScopedEnv path("PATH", "");
    TExifToolUtil().QueryCapabilities();
    appfiles::testing::ResetAppFolders("");
  }

  void Respond(const std::string& output, int status = 0) {
    test::WriteFileBytes(program_ / "out", output);
    test::WriteFileBytes(program_ / "rc", std::to_string(status));
  }
  Strings Argv() const { return test::FakeExifToolArgv(program_); }
  TRenInfo& Item(const std::string& name, bool isFile = true) {
    items_.push_back(std::make_unique<TRenInfo>((files_ / name).string(), isFile));
    return *items_.back();
  }
  std::vector<TRenInfo*> Pointers() const {
    std::vector<TRenInfo*> result;
    for (const auto& item : items_) result.push_back(item.get());
    return result;
  }

  fs::path program_, files_;
  std::vector<std::unique_ptr<TRenInfo>> items_;
};

TEST_F(ExifToolUtilTest, CapabilityQuery) {
  EXPECT_EQ(Argv(), (Strings{"-ver", "-listf", "-listwf"}));
  EXPECT_EQ(ExifToolVersion(), "12.57");
  EXPECT_EQ(ExifToolReadableExts(), (std::set<std::string>{".ape", ".pdf", ".raf"}));
  EXPECT_EQ(ExifToolWritableExts(), (std::set<std::string>{".jpg", ".pdf"}));
  EXPECT_TRUE(TExifToolUtil::IsWritableExtension(".JPG"));
  EXPECT_FALSE(TExifToolUtil::IsWritableExtension(".raf"));

  struct Case {
    const char* output;
    int status;
    const char* version;
    std::size_t readable;
  } cases[] = {
      {"12.5\nSupported file extensions:\n  PDF\n", 0, "", 1},  // a version must have five characters
      {"12.57\r\nSupported file extensions:\r\n  PDF  RAF \r\nnot indented\r\n", 0, "12.57", 2},
      {"12.57\nSupported file extensions:\n", 0, "", 0},  // two lines: nothing is read
      {kCapabilities, 1, "", 0},                          // a failed run finds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    test::WriteFileBytes(program_ / "caps", c.output);
    test::WriteFileBytes(program_ / "rc", std::to_string(c.status));
    TExifToolUtil util;
    util.QueryCapabilities();
    EXPECT_EQ(util.Timeout, 15000);
    EXPECT_EQ(ExifToolVersion(), c.version);
    EXPECT_EQ(ExifToolReadableExts().size(), c.readable);
    EXPECT_TRUE(ExifToolWritableExts().empty());
  }
}

// Output blocks reach their items by the path ExifTool reports, whatever their order: an item that ExifTool skips
// (here b.raf, as for a missing file) gets status 125 and never another item's values. A non-zero exit status
// (ExifTool's way of saying that some file failed) does not stop the others' values.
TEST_F(ExifToolUtilTest, ValuesReachTheItemsByReportedPath) {
  TRenInfo& a = Item("a.raf");
  TRenInfo& b = Item("b.raf");
  TRenInfo& c = Item("c.pdf");
  Respond(Block(files_ / "c.pdf", {"-PageCount=3", "-Author=Ann"}) + "    1 files could not be read\n" +
              Block(files_ / "a.raf", {"-Composite:ImageSize=640x480",
                                       "-ThumbnailImage=(Binary data 5 bytes, use -b option to extract)",
                                       "no equals sign", "-=x", "-Make=Fuji  ", "-Make=second"}),
          1);
  TExifToolUtil util;
  util.ReadItems(Pointers());

  EXPECT_EQ(Argv(), (Strings{"-args", "-fast", "--UserComment", "-api", "LargeFileSupport", a.Filename(),
                             b.Filename(), c.Filename()}));
  EXPECT_EQ(util.Timeout, 3 * 750 + 7000);
  for (const TRenInfo* item : {&a, &b, &c}) EXPECT_TRUE(item->FExifToolLoaded);
  EXPECT_EQ(a.ErrorCode(), 0);
  EXPECT_EQ(b.ErrorCode(), kStatusExifToolError);
  EXPECT_EQ(c.ErrorCode(), 0);

  EXPECT_EQ(a.ExifToolValue("composite:imagesize"), "640x480");
  EXPECT_EQ(a.ExifToolValue(""), "x");
  EXPECT_EQ(a.ExifToolValue("Make"), "Fuji  ");  // first value wins, kept as it came
  EXPECT_EQ(a.ExifToolValue("ThumbnailImage"), "");
  EXPECT_EQ(a.ExifToolValue("FileName"), "a.raf");
  EXPECT_EQ(a.ExifToolValue("ExifToolVersion"), "");
  EXPECT_EQ(a.ExifToolValue("PageCount"), "");
  EXPECT_EQ(b.StoredExifToolValues().Count(), 0u);
  EXPECT_EQ(c.ExifToolValue("pagecount"), "3");
  // The ExifTool-backed readers get the values too, under their own rules (trailing blanks go).
  EXPECT_EQ(c.GetMetaValue("Author"), "Ann");
  EXPECT_EQ(a.GetMetaValue("Make"), "Fuji");

  // Loaded items are not read again.
  fs::remove(program_ / "argv");
  util.ReadItems(Pointers());
  EXPECT_FALSE(fs::exists(program_ / "argv"));
}

TEST_F(ExifToolUtilTest, ItemsThatAreNeverSent) {
  TRenInfo& sent = Item("ok.raf");
  TRenInfo& dash = Item("-x.raf");
  TRenInfo& dot = Item(".x.raf");
  TRenInfo& folder = Item("dir.raf", false);
  TRenInfo& empty = Item("empty.raf");
  empty.Size = 0;
  TRenInfo& unreadable = Item("x.txt");
  TRenInfo& loaded = Item("loaded.raf");
  loaded.FExifToolLoaded = true;
  TRenInfo& lf = Item("a\nb.raf");
  TRenInfo& cr = Item("a\rb.raf");
  TRenInfo& tab = Item("a\tb.raf");  // ExifTool would report it as "a.b.raf"
  TRenInfo& fifo = Item("IMG_0001.raf");  // a file that has become a FIFO since it was added
  ASSERT_EQ(mkfifo(fifo.Filename().c_str(), 0600), 0);
  Respond(Block(files_ / "ok.raf", {"-Make=Fuji"}));
  TExifToolUtil util;
  util.ReadItems(Pointers());

  EXPECT_EQ(Argv(), (Strings{"-args", "-fast", "--UserComment", "-api", "LargeFileSupport", sent.Filename()}));
  EXPECT_EQ(util.Timeout, 750 + 7000);
  EXPECT_EQ(sent.ExifToolValue("Make"), "Fuji");
  for (TRenInfo* item : {&sent, &dash, &dot, &folder, &empty, &unreadable, &loaded, &lf, &cr, &tab, &fifo}) {
    SCOPED_TRACE(item->Filename());
    EXPECT_TRUE(item->FExifToolLoaded);
    const bool badName = item == &lf || item == &cr || item == &tab || item == &fifo;
    EXPECT_EQ(item->ErrorCode(), badName ? kStatusExifToolError : 0);
  }

  // Nothing to send: no run at all.
  fs::remove(program_ / "argv");
  TRenInfo& alone = Item("alone.txt");
  util.ReadItem(alone);
  EXPECT_TRUE(alone.FExifToolLoaded);
  EXPECT_EQ(util.Timeout, 7000);
  EXPECT_FALSE(fs::exists(program_ / "argv"));
}

// 1000 long names go into an argument file in the private temporary folder, one a line, gone after the run; the
// item whose name holds a line break is left out of it.
TEST_F(ExifToolUtilTest, LongRunsUseAnArgumentFile) {
  std::string output, expected = "-args\n-fast\n--UserComment\n-api\nLargeFileSupport\n";
  for (int i = 0; i < 1000; ++i) {
    const TRenInfo& item = Item(std::string(40, 'n') + std::to_string(i) + ".raf");
    expected += item.Filename() + "\n";
    output += Block(item.Filename(), {"-Index=" + std::to_string(i)});
  }
  TRenInfo& lf = Item("line\nbreak.raf");
  Respond(output);
  TExifToolUtil util;
  util.ReadItems(Pointers());

  const std::string argFile = GetPrivateTempFolder() + "qorvexiftool.tmp";
  EXPECT_EQ(Argv(), (Strings{"-@", argFile}));
  EXPECT_EQ(test::ReadFileBytes(program_ / "argfile"), expected);
  EXPECT_FALSE(fs::exists(argFile));
  EXPECT_EQ(util.Timeout, 1000 * 750 + 7000);
  EXPECT_EQ(items_[0]->ExifToolValue("Index"), "0");
  EXPECT_EQ(items_[999]->ExifToolValue("Index"), "999");
  EXPECT_EQ(lf.ErrorCode(), kStatusExifToolError);
}

// A run that does not end on its own raises; what came before stays, the rest stays unread and without status.
TEST_F(ExifToolUtilTest, KilledRunRaisesAndKeepsWhatCameBefore) {
  TRenInfo& a = Item("a.raf");
  TRenInfo& b = Item("b.raf");
  Respond(Block(files_ / "a.raf", {"-Make=Fuji"}));
  test::WriteFileBytes(program_ / "kill", "");
  TExifToolUtil util;
  EXPECT_THROW(util.ReadItems(Pointers()), EFileLauncherException);
  EXPECT_TRUE(a.FExifToolLoaded);
  EXPECT_EQ(a.ExifToolValue("Make"), "Fuji");
  EXPECT_FALSE(b.FExifToolLoaded);
  EXPECT_EQ(b.ErrorCode(), 0);
}

TEST_F(ExifToolUtilTest, WriteTagPassesTheValueAsOneArgument) {
  const std::string value = "say \"hi\"\n-Comment=x 'quoted' $HOME";
  TExifToolUtil util;
  util.WriteTag((files_ / "a.jpg").string(), "XMP:Title", value);
  EXPECT_EQ(Argv(), (Strings{"-overwrite_original", "-XMP:Title=" + value, (files_ / "a.jpg").string()}));
  EXPECT_EQ(util.Timeout, 5000);

  // A relative name goes as an absolute path.
  const fs::path before = fs::current_path();
  fs::current_path(files_);
  util.WriteTag("./b.jpg", "Title", "");
  fs::current_path(before);
  EXPECT_EQ(Argv(), (Strings{"-overwrite_original", "-Title=", (files_ / "b.jpg").string()}));

  test::WriteFileBytes(program_ / "rc", "1");
  EXPECT_THROW(util.WriteTag((files_ / "a.jpg").string(), "Title", "x"), EFileLauncherException);
}

TEST_F(ExifToolUtilTest, ProgramFolderFirstThenPath) {
  const fs::path bin = test::NewTempDir("bin");
  const fs::path other = test::NewTempDir("other");
  test::InstallFakeExifTool(bin);
  const test::TScopedEnv path("PATH", "relative:" + other.string() + ":" + bin.string());
  EXPECT_EQ(TExifToolUtil().ExifToolPath, (program_ / "exiftool").string());

  fs::remove(program_ / "exiftool");
  EXPECT_EQ(TExifToolUtil().ExifToolPath, (bin / "exiftool").string());

  fs::remove(bin / "exiftool");
  TExifToolUtil missing;
  EXPECT_EQ(missing.ExifToolPath, (program_ / "exiftool").string());
  try {
    missing.ReadItem(Item("a.raf"));
    FAIL() << "no exception";
  } catch (const EExifToolError& e) {
    EXPECT_EQ(std::string(e.what()), "ExifTool not found (" + (program_ / "exiftool").string() + ")");
  }
  EXPECT_FALSE(items_.back()->FExifToolLoaded);
  EXPECT_THROW(missing.WriteTag((files_ / "a.jpg").string(), "Title", "x"), EExifToolError);
  missing.QueryCapabilities();
  EXPECT_TRUE(ExifToolReadableExts().empty());
  EXPECT_EQ(ExifToolVersion(), "");
}

TEST_F(ExifToolUtilTest, WritableFields) {
  test::WriteFileBytes(program_ / "writeable.txt", "Title\r\nArtist\n\nXMP:Rating\n");
  EXPECT_EQ(TExifToolUtil::GetWritableFields(), (Strings{"Title", "Artist", "XMP:Rating"}));
  fs::remove(program_ / "writeable.txt");
  EXPECT_THROW(TExifToolUtil::GetWritableFields(), Exception);
}

// The analysis sends every not yet loaded ExifTool item of the owner list in one run, and the copied values reach
// the item's fields.
TEST_F(ExifToolUtilTest, AnalysisReadsTheOwnerListInOneRun) {
  TBatchList list;
  std::vector<TRenInfo*> items;
  for (const char* name : {"one.pdf", "two.pdf"}) {
    test::WriteFileBytes(files_ / name, "%PDF");
    items.push_back(&list.Add(std::make_unique<TRenInfo>((files_ / name).string(), true)));
    items.back()->FOwnerList = &list;
  }
  Respond(Block(files_ / "two.pdf", {"-PageCount=7"}) + Block(files_ / "one.pdf", {"-PageCount=2"}));
  items[0]->ReadFileInfo();
  EXPECT_EQ(Argv().size(), 7u);
  EXPECT_TRUE(items[1]->FExifToolLoaded);
  EXPECT_EQ(items[0]->GetMetaValue("Pages"), "2");
  items[1]->ReadFileInfo();
  EXPECT_EQ(items[1]->GetMetaValue("Pages"), "7");
}

}  // namespace
}  // namespace qorv
