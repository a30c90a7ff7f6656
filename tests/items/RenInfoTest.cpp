/*
 * Exercises a list item from its path alone up to the media fields that a metadata reader fills.
 * Tests without the fixture build an item from a path that need not exist. Those on the fixture
 * fill gScript, then call Analysed, which writes a file and runs ReadFileInfo on it; the scripted
 * reader hands the values over, and the test checks the fields made from them. The script and
 * analysis_ must therefore be set before that call. The extension of the file decides which kind
 * of media the same reader stands for.
 */
#include "items/RenInfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "base/Errors.h"
#include "items/BatchList.h"
#include "items/ExifToolUtil.h"
#include "items/Lang.h"
#include "platform/Digest.h"
#include "platform/Stuff_AppFiles.h"
#include "metadata/MetaFileFactory.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// A reader whose values the test sets; it may fail after storing them, as a reader hitting a truncated file does.
struct TTestReaderScript {
  // Kept as a list of pairs, so the reader adds them in the order the test wrote them.
  std::vector<std::pair<std::string, std::string>> values;
  bool throwAfter = false;
  // Counts the reader's runs, so a test can prove that a file was not read at all.
  int loads = 0;
};
// Global because the factory is given the reader's class and not an object, so a test has no
// instance to hand values to.
TTestReaderScript gScript;

class TTestReader : public TMetaData {
 public:
  // The count goes up first and the throw comes last, so a failing load is still counted and
  // leaves its values behind.
  void LoadFromFile(const std::string&) override {
    ++gScript.loads;
    for (const auto& [key, value] : gScript.values) AddValue(key, value);
    if (gScript.throwAfter) throw std::runtime_error("truncated");
  }
};

class RenInfoAnalysis : public ::testing::Test {
 protected:
  // Runs once for all tests of the fixture. One reader class is registered four times; the
  // invented extensions differ in the kind they stand for, and that kind decides which fields get
  // filled.
  static void SetUpTestSuite() {
    TMetaFileFactory::RegisterReader(MetaClass<TTestReader>(), {".tqimg"}, {mftImage});
    TMetaFileFactory::RegisterReader(MetaClass<TTestReader>(), {".tqaud"}, {mftAudio});
    TMetaFileFactory::RegisterReader(MetaClass<TTestReader>(), {".tqvid"}, {mftVideo});
    TMetaFileFactory::RegisterReader(MetaClass<TTestReader>(), {".tqdoc"}, {mftDocument});
  }
  void SetUp() override {
    // The script outlives a test, so values or a throwAfter left by the one before would leak into
    // the next.
    gScript = {};
    dir_ = test::NewTempDir();
  }

  // Overwrites a file of the same name, so a loop may reuse one name. The default content is 4
  // bytes long, and the file counts towards FilesInDir of its folder.
  std::unique_ptr<TRenInfo> Analysed(const std::string& name, const std::string& bytes = "data") {
    const auto path = dir_ / name;
    test::WriteFileBytes(path, bytes);
    auto item = std::make_unique<TRenInfo>(path.string(), true);
    item->ReadFileInfo(true, nullptr, analysis_);
    return item;
  }

  std::filesystem::path dir_;
  TItemAnalysis analysis_;
};

// A file's name stops before its extension, while a folder keeps the whole last part as its name
// and still reports an extension: "photos.2020" and ".2020". A name that begins with its one dot
// is all extension, so ".bashrc" has an empty name. Lower-casing covers letters outside ASCII.
TEST(RenInfo, SplitsPathNameAndExtension) {
  struct Case {
    const char* fileName;
    bool isFile;
    const char* path;
    const char* name;
    const char* ext;
    const char* lowerExt;
  } cases[] = {
      {"/a/b/photo.JPG", true, "/a/b/", "photo", ".JPG", ".jpg"},
      {"/a/b/README", true, "/a/b/", "README", "", ""},
      {"/a/photos.2020", false, "/a/", "photos.2020", ".2020", ".2020"},
      {"/a/photos/", false, "/a/", "photos", "", ""},
      {"/a/.bashrc", true, "/a/", "", ".bashrc", ".bashrc"},
      {"/a/FOTO.ÄÖ", true, "/a/", "FOTO", ".ÄÖ", ".äö"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    const TRenInfo item(c.fileName, c.isFile);
    EXPECT_EQ(item.Path(), c.path);
    EXPECT_EQ(item.Name(), c.name);
    EXPECT_EQ(item.Extension(), c.ext);
    EXPECT_EQ(item.LowerCaseExt(), c.lowerExt);
    EXPECT_TRUE(item.FMarked);
    // -1 stands for a size not read yet; an empty or missing file has 0 once ReadFileInfo has run.
    EXPECT_EQ(item.Size, -1);
  }
  EXPECT_EQ(TRenInfo("/a/photos/", false).Filename(), "/a/photos");
}

TEST(RenInfo, GetFolderPart) {
  const TRenInfo item("/a/b/c.txt", true);
  // The folder splits into "", "a" and "b". Positive numbers count from the innermost part, so 1
  // is "b", 2 is "a" and 3 the empty part before the first "/". Negative ones count from the root:
  // -1 is that empty part, -3 is "b". Zero and numbers out of range fall back to the innermost
  // folder.
  const std::pair<int, const char*> cases[] = {{0, "b"}, {1, "b"}, {2, "a"}, {3, ""}, {4, "b"}, {9, "b"},
                                               {-1, ""}, {-2, "a"}, {-3, "b"}, {-4, "b"}};
  for (const auto& [index, part] : cases) EXPECT_EQ(item.GetFolderPart(index), part) << index;
  EXPECT_EQ(TRenInfo("/a/b", false).GetFolderPart(1), "a");  // a folder item: the folder that holds it
}

TEST(RenInfo, StatusTextAndErrorCode) {
  TRenInfo item("/a/x.txt", true);
  item.SetErrorCode(101);
  // With no message set, code 101 falls back to a general text.
  EXPECT_EQ(item.GetStatusText(), "Unknown error");
  // The precise error stands alone; other codes keep their text in front.
  item.ErrorMessage = "Could not create folder \"/a/b\": Not a directory";
  EXPECT_EQ(item.GetStatusText(), "Could not create folder \"/a/b\": Not a directory");
  item.SetErrorCode(117);
  EXPECT_EQ(item.GetStatusText(), qorv::GetStatusText(117) + ": Could not create folder \"/a/b\": Not a directory");
  item.ErrorMessage = "Error";
  item.SetErrorCode(101);
  // Code 100 clears the message, so an old reason cannot show up next to "OK".
  item.SetErrorCode(100);
  EXPECT_EQ(item.ErrorMessage, "");
  EXPECT_EQ(item.GetStatusText(), "OK");
}

TEST(RenInfo, NewPathsAndChanges) {
  TRenInfo item("/a/x.txt", true);
  item.NewPath = "/a";
  item.NewName = "x.txt";
  // Joining adds the "/" that the new folder lacks.
  EXPECT_EQ(item.GetNewFullPath(), "/a/x.txt");
  EXPECT_TRUE(item.IsChanged());  // the new folder lacks the trailing "/" of Path
  item.NewPath = "/a/";
  EXPECT_FALSE(item.IsChanged());
  // A different letter case alone is a change.
  item.NewName = "X.txt";
  EXPECT_TRUE(item.IsChanged());
  item.NewName = "x.txt";
  // Folder and name equal the old ones again, so the date alone makes the change.
  item.NewAccessedDate = 1;
  EXPECT_TRUE(item.IsChanged());
  // The split is at the last dot, and NewExt keeps the letter case.
  item.NewName = "archive.tar.GZ";
  EXPECT_EQ(item.NewExt(), ".GZ");
  EXPECT_EQ(item.NewBasename(), "archive.tar");
}

// NewFullPathIs must agree with comparing the result of GetNewFullPath, also for an empty folder,
// an empty name and doubled slashes.
TEST(RenInfo, NewFullPathIsTheBuiltPath) {
  TRenInfo item("/a/x.txt", true);
  const std::pair<const char*, const char*> folderAndName[] = {
      {"/a", "x.txt"}, {"/a/", "x.txt"}, {"", "x.txt"}, {"/", "x"}, {"/a/", ""}, {"/a//", "x.txt"}};
  // Besides the right results there are near misses, such as "/ax.txt" for a join that forgot the
  // "/". Six pairs against ten paths make 60 comparisons.
  const char* paths[] = {"/a/x.txt", "/ax.txt", "/x.txt",   "x.txt",    "/x",
                         "/a/",      "/a//x.txt", "/a/y.txt", "/b/x.txt", ""};
  for (const auto& [folder, name] : folderAndName) {
    item.NewPath = folder;
    item.NewName = name;
    for (const char* path : paths)
      EXPECT_EQ(item.NewFullPathIs(path), item.GetNewFullPath() == path) << folder << " " << name << " " << path;
  }
}

// The kind follows from the extension, without a file on disk. A document has a kind of its own
// but does not count as media.
TEST(RenInfo, MediaKindFromReaderTable) {
  struct Case {
    const char* fileName;
    const char* mediaType;
    bool isMedia;
  } cases[] = {{"/a/x.jpg", "image", true}, {"/a/x.mp4", "video", true}, {"/a/x.mp3", "audio", true},
               {"/a/x.txt", "document", false}, {"/a/x.zzz", "other", false}};
  for (const auto& c : cases) {
    const TRenInfo item(c.fileName, true);
    EXPECT_EQ(item.MediaType(), c.mediaType) << c.fileName;
    EXPECT_EQ(item.IsMedia(), c.isMedia) << c.fileName;
  }
}

TEST(RenInfo, GpsTextsAndLoaderRunOnce) {
  TRenInfo item("/a/x.jpg", true);
  // 48 + 51/60 + 18/3600 = 48.855, and the direction "S" makes it negative.
  item.MutableMedia().GpsLatitudeDegrees = 48;
  item.MutableMedia().GpsLatitudeMinutes = 51;
  item.MutableMedia().GpsLatitudeSeconds = 18;
  item.MutableMedia().GpsLatitudeDirection = "S";
  item.MutableMedia().GpsLongitudeDegrees = 2.5;
  item.MutableMedia().GpsLongitudeDirection = "E";
  EXPECT_EQ(item.LatitudeStr(), "-48.8550");
  EXPECT_EQ(item.LongitudeStr(), "2.5000");

  int calls = 0;
  // The loader itself sets GpsLocationFetched, which is what keeps a second question from starting
  // another lookup.
  item.FOnLoadGpsLocation = [&](TRenInfo& i) {
    ++calls;
    i.Extra().GpsCity = "Paris";
    i.MutableMedia().GpsLocationFetched = true;
  };
  EXPECT_EQ(item.GpsCity(), "");  // no position: nothing to look up
  item.MutableMedia().GpsExists = true;
  EXPECT_EQ(item.GpsCity(), "Paris");
  // The lookup gave no country; the empty value must not start it again, so the count below stays
  // at 1.
  EXPECT_EQ(item.GpsCountry(), "");
  EXPECT_EQ(calls, 1);
}

TEST(RenInfo, ListValuesAndExifToolLoader) {
  TRenInfo item("/a/x.jpg", true);
  EXPECT_EQ(item.GetListValue(1), "");
  item.Extra().ListValues = {"one", "two"};
  // Positions start at 1: of two values, 2 is the last, while 0 and 3 are out of range and give an
  // empty text.
  EXPECT_EQ(item.GetListValue(2), "two");
  EXPECT_EQ(item.GetListValue(3), "");
  EXPECT_EQ(item.GetListValue(0), "");

  // Runs when a value is first asked for. It stores the tag as "Make", and the question for "MAKE"
  // finds it, so letter case does not matter.
  item.FOnLoadExifTool = [](TRenInfo& i) {
    i.StoredExifToolValues().AddValue("Make", "Canon");
    i.FExifToolLoaded = true;
  };
  EXPECT_EQ(item.ExifToolValue("MAKE"), "Canon");
}

TEST_F(RenInfoAnalysis, HashesOfContent) {
  // Analysed serves just to create the file here; its item is dropped, and the new one knows
  // nothing about the file yet.
  TRenInfo empty(Analysed("empty.zzz", "")->Filename(), true);
  EXPECT_EQ(empty.Md5(), "");  // not analysed yet
  empty.ReadFileInfo();
  // A file of no bytes gives an empty text, not the digest of empty input.
  EXPECT_EQ(empty.Md5(), "");
  test::WriteFileBytes(empty.Filename(), "abc");
  empty.ReadFileInfo();
  // MD5 comes in small hex digits, SHA-1 in capitals.
  EXPECT_EQ(empty.Md5(), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(empty.Sha1(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

// A listed file that has become a FIFO since it was added: its hash is empty at once, never that of what a writer
// sends into the FIFO.
TEST_F(RenInfoAnalysis, HashOfAFileThatBecameAFifoIsEmptyAtOnce) {
  // The item and the result are shared and captured by value, so a call still stuck on the FIFO
  // would own what it uses after the test has gone on.
  std::shared_ptr<TRenInfo> item = Analysed("IMG_0001.JPG", "abc");
  // mkfifo fails on a path that exists, so the regular file has to go first.
  std::filesystem::remove(item->Filename());
  ASSERT_EQ(mkfifo(item->Filename().c_str(), 0600), 0);
  // A start value other than empty tells a hash that came back empty from a call that never stored
  // one.
  const auto hashes = std::make_shared<std::string>("unset");
  ASSERT_TRUE(test::ReturnsWithin([item, hashes] { *hashes = item->Md5() + item->Sha1(); }))
      << "the hash waits for the FIFO's writer";
  EXPECT_EQ(*hashes, "");
}

// Without the library a hash is empty, as for an unreadable file, and the first says why; none is kept, so the
// next start of the library gives it.
TEST_F(RenInfoAnalysis, HashesWithoutTheDigestLibraryAreEmptyWithAReason) {
  const auto item = Analysed("abc.zzz", "abc");
  platform::testing::UseDigestLibrary("libqorv-absent.so.3");
  testing::internal::CaptureStderr();
  const std::string md5 = item->Md5();
  const std::string sha1 = item->Sha1();
  const std::string said = testing::internal::GetCapturedStderr();
  // The real library is put back before the checks, since the choice of library outlives this
  // test.
  platform::testing::UseDigestLibrary(kDigestLibrary);
  EXPECT_EQ(md5, "");
  EXPECT_EQ(sha1, "");
  EXPECT_EQ(said.find("File digests are not available: libqorv-absent.so.3"), 0u) << said;
  // The search starts behind the first match at 0, so it would find a second message, from the
  // SHA-1 call.
  EXPECT_EQ(said.find("File digests", 1), std::string::npos) << "said once";
  // The same item now has its hash: the empty one from before was not kept.
  EXPECT_EQ(item->Md5(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(RenInfoAnalysis, ReadsSizeTimesAndFolderCounts) {
  std::filesystem::create_directory(dir_ / "sub");
  test::WriteFileBytes(dir_ / "sub" / "inner.zzz", "x");
  test::WriteFileBytes(dir_ / "other.zzz", "x");
  const auto path = dir_ / "file.zzz";
  test::WriteFileBytes(path, "12345");
  // utimensat takes the access time first. 1'500'000'000 is 02:40:00 UTC on that day, so the text
  // expected below holds in a zone two hours ahead.
  const timespec times[2] = {{1'600'000'000, 0}, {1'500'000'000, 0}};  // accessed, modified
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  TRenInfo item(path.string(), true);
  item.ReadFileInfo();
  EXPECT_EQ(item.Size, 5);
  EXPECT_EQ(item.SizeText(), "5 b");
  EXPECT_EQ(item.ModifiedText(), "2017-07-14 04:40:00");  // CEST
  // The new dates start out as the current ones, so reading a file does not by itself mark it as
  // changed.
  EXPECT_EQ(item.NewModifiedDate, item.ModifiedDate);
  EXPECT_EQ(item.NewAccessedDate, item.AccessedDate);
  EXPECT_GT(item.AccessedDate, item.ModifiedDate);
  EXPECT_NE(item.CreatedDate, 0);
  // For a file the counts are those of its folder: file.zzz and other.zzz, plus the folder "sub".
  // What lies inside "sub" is not counted.
  EXPECT_EQ(item.FilesInDir, 2);
  EXPECT_EQ(item.DirsInDir, 1);

  // A folder item counts its own content instead, and takes its metadata from a file inside it.
  TRenInfo folder((dir_ / "sub").string(), false);
  folder.ReadFileInfo();
  EXPECT_EQ(folder.FilesInDir, 1);
  EXPECT_EQ(folder.DirsInDir, 0);
  EXPECT_EQ(folder.MetaPath(), (dir_ / "sub" / "inner.zzz").string());
  EXPECT_EQ(folder.SizeText(), "");

  TRenInfo missing((dir_ / "gone.zzz").string(), true);
  missing.ReadFileInfo();
  // Reading a missing file does not throw; it leaves 0 and no longer the -1 of an item not read.
  EXPECT_EQ(missing.Size, 0);
  EXPECT_EQ(missing.ModifiedDate, 0);
}

TEST_F(RenInfoAnalysis, CopiesImageValuesFromReader) {
  // The keys differ from the names asked for below: "PixelXDimension" must arrive as the width and
  // "Creator" as "author", whatever the letter case. The positions are 48 + 51/60 + 18/3600 =
  // 48.855 and 2 + 21/60 = 2.35.
  gScript.values = {{"PixelXDimension", "640"},     {"ImageHeight", "480"},     {"Creator", "Ann"},
                    {"XResolution", "300"},         {"DateTimeOriginal", "2021:07:04 13:05:09"},
                    {"SubSecTimeOriginal", "42"},   {"GPSLatitude", "48 deg 51' 18.00\" N"},
                    {"GPSLongitude", "2 deg 21' 0.00\" E"}, {"GPSAltitude", "35.5 m"}};
  analysis_.ImageDateField = TImageDateField::DateTimeOriginal;
  auto item = Analysed("photo.tqimg");
  EXPECT_TRUE(item->IsImage);
  EXPECT_EQ(item->Media().Width, 640);
  EXPECT_EQ(item->Media().Height, 480);
  EXPECT_EQ(item->Media().DPI, 300);
  EXPECT_EQ(item->GetMetaValue("author"), "Ann");
  EXPECT_EQ(item->GetMetaValue("Width"), "640");
  EXPECT_EQ(item->GetMetaValue("DateTaken"), "2021:07:04 13:05:09");
  EXPECT_EQ(item->Media().MediaDate, TMetaData::ParseDateTime("2021:07:04 13:05:09"));
  EXPECT_EQ(item->Media().Subsecond, 42);
  EXPECT_TRUE(item->Media().GpsExists);
  EXPECT_EQ(item->LatitudeStr(), "48.8550");
  EXPECT_EQ(item->LongitudeStr(), "2.3500");
  EXPECT_DOUBLE_EQ(item->Media().GpsAltitude, 35.5);
}

TEST_F(RenInfoAnalysis, FindsValuesUnderTheExifReaderNames) {
  gScript.values = {{"ImageWidth", "800"},
                    {"ImageLength", "600"},
                    {"DateTimeOriginal", "2019:05:06 07:08:09"},
                    {"DateTimeDigitized", "2020:01:02 03:04:05"},
                    {"SubSecTimeDigitized", "7"},
                    {"DateTime", "2021:02:03 04:05:06"}};
  const struct {
    TImageDateField field;
    const char* date;
    // The one subsecond value given belongs to the digitized date, so it shows up with the two
    // fields that resolve to that date and is 0 for the rest.
    int subsecond;
  } cases[] = {
      // A scan: taken when it was shot, not when it was digitized.
      {TImageDateField::DateTaken, "2019:05:06 07:08:09", 0},
      {TImageDateField::DateDigitized, "2020:01:02 03:04:05", 7},
      {TImageDateField::CreateDate, "2020:01:02 03:04:05", 7},
      {TImageDateField::DateTimeOriginal, "2019:05:06 07:08:09", 0},
      {TImageDateField::ModifyDate, "2021:02:03 04:05:06", 0},
  };
  for (const auto& c : cases) {
    analysis_.ImageDateField = c.field;
    const auto item = Analysed("exif.tqimg");
    EXPECT_EQ(item->Media().Height, 600);
    EXPECT_EQ(item->Media().MediaDate, TMetaData::ParseDateTime(c.date)) << c.date;
    EXPECT_EQ(item->Media().Subsecond, c.subsecond) << c.date;
  }
}

TEST_F(RenInfoAnalysis, GpsPositionAtZeroDoesNotExist) {
  // 0.2 seconds are about 0.00006 degrees. That still counts as zero, so the test for a position
  // has a tolerance.
  gScript.values = {{"GPSLatitude", "0 deg 0' 0.20\" N"}, {"GPSLongitude", "0 deg 0' 0.00\" E"}};
  EXPECT_FALSE(Analysed("zero.tqimg")->Media().GpsExists);
}

TEST_F(RenInfoAnalysis, AudioNumbering) {
  struct Case {
    // The number and the total may be parted by "/", "of" or a backslash. A part that is no number
    // gives 0 without spoiling the other one, and three parts leave the total at 0.
    const char* track;
    int number, count;
  } cases[] = {{"3/12", 3, 12}, {"3 of 12", 3, 12}, {"3\\12", 3, 12}, {"3", 3, 0}, {"x/12", 0, 12}, {"1/2/3", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    gScript.values = {{"TrackNumber", c.track}, {"Disc", "1/2"}, {"Year", "1999"}};
    const auto item = Analysed("song.tqaud");
    EXPECT_EQ(item->Media().Track, c.number);
    EXPECT_EQ(item->Media().TrackCount, c.count);
    EXPECT_EQ(item->Media().Disc, 1);
    EXPECT_EQ(item->Media().DiscCount, 2);
    EXPECT_EQ(item->Media().id3Year, "1999");
  }
}

TEST_F(RenInfoAnalysis, AudioYearAndDiscUnderEachReadersKeys) {
  // ID3v2.2/2.3 "Year" and "PartOfSet" / "Part of a set", ID3v2.4 "Recording time", Vorbis "Date" and
  // "Discnumber", the M4A "Disk": the year is the leading digits of a full date.
  struct Case {
    std::vector<std::pair<std::string, std::string>> values;
    const char* year;
    int disc, discCount;
  } cases[] = {
      {{{"Year", "2005"}, {"PartOfSet", "1/2"}}, "2005", 1, 2},
      {{{"Recording time", "2013-05-01T10:00"}, {"Part of a set", "2 of 3"}}, "2013", 2, 3},
      {{{"Date", "2006-01-02"}, {"Discnumber", "4"}}, "2006", 4, 0},
      {{{"Date", "2020"}, {"Year", "1999"}, {"Disk", "1/1"}}, "1999", 1, 1},
      {{{"Date", "circa 1950"}}, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    gScript.values = c.values;
    const auto item = Analysed("song.tqaud");
    // An own "Year" wins over "Date", even where the reader stored the date first: the fourth case
    // gives 1999, not 2020. A date that does not begin with digits gives no year.
    EXPECT_EQ(item->Media().id3Year, c.year);
    EXPECT_EQ(item->Media().Disc, c.disc);
    EXPECT_EQ(item->Media().DiscCount, c.discCount);
  }
}

TEST_F(RenInfoAnalysis, CopiesVideoAndDocumentValuesFromReader) {
  // A video looks for the image width keys before "width", unlike an image.
  gScript.values = {{"Width", "100"},
                    {"ImageWidth", "1920"},
                    {"SourceImageHeight", "1080"},
                    {"FrameRate", "25"},
                    {"ModifyTime", "2021:01:01 00:00:00"},
                    {"CreationTime", "2020:01:02 03:04:05"}};
  const auto video = Analysed("clip.tqvid");
  EXPECT_EQ(video->Media().Width, 1920);
  EXPECT_EQ(video->Media().Height, 1080);
  EXPECT_EQ(video->Media().VideoFrameRate, "25");
  // The creation time wins although the reader stored the modification time first.
  EXPECT_EQ(video->GetMetaValue("DateTaken"), "2020:01:02 03:04:05");
  EXPECT_EQ(video->Media().MediaDate, TMetaData::ParseDateTime("2020:01:02 03:04:05"));

  gScript.values = {{"PageCount", "12"}};
  EXPECT_EQ(Analysed("report.tqdoc")->GetMetaValue("pages"), "12");
}

TEST_F(RenInfoAnalysis, VideoDateFromEachContainer) {
  struct Case {
    // The cases with two dates settle which one wins: DateTimeOriginal before CreationDate,
    // CreationDate before CreationTime, and DateUTC before DateCreated.
    std::vector<std::pair<std::string, std::string>> values;
    const char* date;
  } cases[] = {
      {{{"CreationDate", "2004-10-28 17:23:34"}, {"CreationTime", "2001-01-01 00:00:00"}}, "2004-10-28 17:23:34"},
      {{{"DateTimeOriginal", "2003:03:10 15:04:43"}, {"CreationDate", "2004-10-28 17:23:34"}}, "2003:03:10 15:04:43"},
      {{{"DateUTC", "2010-02-03 21:17:48"}, {"DateCreated", "2005-08-08"}}, "2010-02-03 21:17:48"},
      {{{"DateCreated", "2005-08-08"}}, "2005-08-08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    gScript.values = c.values;
    const auto video = Analysed("clip.tqvid");
    EXPECT_EQ(video->GetMetaValue("DateTaken"), c.date);
    EXPECT_EQ(video->Media().MediaDate, TMetaData::ParseDateTime(c.date));
    // Two dates that both failed to parse would pass the comparison above as 0 == 0; this rules
    // that out.
    EXPECT_NE(video->Media().MediaDate, 0);
  }
}

TEST_F(RenInfoAnalysis, DontAnalyzeSkipsReaderButSetsDefaultDpi) {
  gScript.values = {{"Width", "640"}};
  analysis_.ImageDontAnalyze = true;
  const auto item = Analysed("photo.tqimg");
  EXPECT_EQ(gScript.loads, 0);
  EXPECT_EQ(item->Media().Width, 0);
  // The default is set without a reader, and the size, 4 bytes of "data", is still read.
  EXPECT_EQ(item->Media().DPI, 72);
  EXPECT_EQ(item->Size, 4);
}

// A list hands its front end's settings to every way it analyses its items: adding one, adding many, and reading
// the metadata of items made with their file facts.
TEST_F(RenInfoAnalysis, ListsAnalyseWithTheSettingsTheirFrontEndHands) {
  gScript.values = {{"Width", "640"}};
  test::WriteFileBytes(dir_ / "photo.tqimg", "data");
  const std::string path = (dir_ / "photo.tqimg").string();
  const std::function<void(TBatchList&)> ways[] = {
      [&](TBatchList& list) { list.AddFile(path); },
      [&](TBatchList& list) { list.AddFiles({path}, nullptr); },
      [&](TBatchList& list) {
        std::vector<std::string> paths{path};
        // These items get their file facts alone, so the metadata needs the separate call below,
        // which must use the same settings.
        list.AddPaths(paths, {.WithFileFacts = true});
        list.ReadMetaData(0, 1);
      },
  };
  for (const auto& add : ways) {
    for (const bool dontAnalyze : {false, true}) {
      // SetUp does not run between the rounds of a loop, so the count is reset by hand.
      gScript.loads = 0;
      TBatchList list;
      // Must be in place before the item is added, because adding may analyse at once.
      list.AnalysisSettings = [&] { return TItemAnalysis{.ImageDontAnalyze = dontAnalyze}; };
      add(list);
      ASSERT_EQ(list.GetCount(), 1);
      EXPECT_EQ(gScript.loads, dontAnalyze ? 0 : 1);
      EXPECT_EQ(list.GetItem(0).Media().Width, dontAnalyze ? 0 : 640);
    }
  }
}

// Most items never get media values: reading them, or asking for a place, creates no block of their own.
TEST_F(RenInfoAnalysis, MediaValuesWithoutABlockReadAsZeroAndAllocateNothing) {
  const auto item = Analysed("notes.qvnone");
  item->FOnLoadGpsLocation = [](TRenInfo&) { ADD_FAILURE() << "looked up a place without a position"; };
  EXPECT_EQ(item->GpsCity(), "");
  EXPECT_EQ(item->LatitudeStr(), "0.0000");
  const TRenInfoMedia& media = item->Media();
  // Compared by address: an item without a block of its own refers to the one shared object.
  EXPECT_EQ(&media, &TRenInfoMedia::kNone);
  EXPECT_EQ(media.Width, 0);
  EXPECT_EQ(media.MediaDate, 0);
  EXPECT_EQ(media.id3Year, "");
  EXPECT_FALSE(media.GpsExists);

  // Later writes go to the block that the first one made.
  item->MutableMedia().Width = 640;
  item->MutableMedia().Height = 480;
  EXPECT_NE(&item->Media(), &TRenInfoMedia::kNone);
  EXPECT_EQ(item->Media().Width, 640);
  EXPECT_EQ(item->Media().Height, 480);
  // A write that reached the shared object would appear in every item that has no block.
  EXPECT_EQ(TRenInfoMedia::kNone.Width, 0);
}

// A file its facts found empty has no metadata to read and is not opened for it; its image fields are still set.
// Without facts, or for a file that was not there, the reader still runs.
TEST_F(RenInfoAnalysis, EmptyFileIsNotOpenedForItsMetaData) {
  gScript.values = {{"Width", "640"}};
  const auto empty = Analysed("empty.tqimg", "");
  EXPECT_EQ(gScript.loads, 0);
  EXPECT_EQ(empty->Size, 0);
  EXPECT_EQ(empty->Media().Width, 0);
  EXPECT_EQ(empty->Media().DPI, 72);

  // This item's size is still unknown, so it cannot tell that the file is empty, and the reader
  // runs.
  TRenInfo withoutFacts(empty->Filename(), true);
  withoutFacts.ReadMetaData();
  EXPECT_EQ(gScript.loads, 1);
  EXPECT_EQ(withoutFacts.Media().Width, 640);

  // A missing file also ends up with size 0, so the size alone must not decide whether the reader
  // is skipped.
  TRenInfo missing((dir_ / "gone.tqimg").string(), true);
  missing.ReadFileInfo();
  EXPECT_EQ(gScript.loads, 2);
}

TEST_F(RenInfoAnalysis, FailingReaderKeepsFileFactsAndValuesStoredBefore) {
  gScript.values = {{"Width", "640"}};
  gScript.throwAfter = true;
  // The reader's exception does not leave ReadFileInfo; otherwise this line would end the test.
  const auto item = Analysed("broken.tqimg", "12");
  EXPECT_EQ(gScript.loads, 1);
  EXPECT_EQ(item->Size, 2);
  EXPECT_NE(item->ModifiedDate, 0);
  EXPECT_EQ(item->FilesInDir, 1);
  EXPECT_EQ(item->GetMetaValue("width"), "640");
  EXPECT_EQ(item->Media().Width, 0);  // the copy into the fields never ran
  // Even the default of 72 is absent, since it is set in the step that the failure skipped.
  EXPECT_EQ(item->Media().DPI, 0);
}

TEST_F(RenInfoAnalysis, ExifToolItemsGoToTheInstalledReader) {
  std::vector<std::string> read;
  // The replacement holds a reference to a local, so it has to be taken out again before the test
  // ends. Like the real reader it stores the values and marks each item as loaded.
  SetExifToolReadItems([&](std::span<TRenInfo* const> items) {
    for (TRenInfo* item : items) {
      read.push_back(std::string(item->Name()));
      item->StoredExifToolValues().AddValue("Pages", "3");
      item->FExifToolLoaded = true;
    }
  });
  const auto item = Analysed("paper.pdf");
  EXPECT_EQ(read, std::vector<std::string>{"paper"});
  // Without a replacement the wrapper runs, and its missing program reaches the caller.
  SetExifToolReadItems(nullptr);
  appfiles::testing::ResetAppFolders(test::NewTempDir("exe").string());
  // Both the program folder and PATH now lead to empty folders, so ExifTool cannot be found. The
  // object must live until after the call that is expected to throw.
  const test::TScopedEnv path("PATH", test::NewTempDir("bin").string());
  TRenInfo other((dir_ / "paper.pdf").string(), true);
  EXPECT_THROW(other.LoadExifToolMeta(), EExifToolError);
  // The program folder is shared by the whole process, so it goes back to its default for later
  // tests.
  appfiles::testing::ResetAppFolders("");
}

}  // namespace
}  // namespace qorv
