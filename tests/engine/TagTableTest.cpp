/*
 * Checks the real tag table, tag by tag, against items made from files in a temporary folder. Each
 * text is prepared and evaluated by the parser that the batch context owns, and the handlers take
 * their input from the item, the batch state and the settings that a test fills in. Counters and
 * random values also depend on state kept between calls, so the order of the calls matters there.
 * Two tests compare the table with the picker's catalogue in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "base/DateTime.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchRunContext.h"
#include "engine/TagCatalog.h"
#include "engine/TagParser.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

struct Case {
  const char* text;
  const char* expected;
};

// A few analysed items in a temporary folder, the table's own parser, and the settings the counters read.
class TagTableTest : public ::testing::Test {
 protected:
  // The file contents are part of the expected values: the 12 bytes of "hello\nworld\n" decide the
  // size, the digests and the line results, and lines.txt mixes line endings and ends without one.
  TagTableTest() {
    dir_ = test::NewTempDir("tags");
    std::filesystem::create_directories(dir_ / "Holiday");
    test::WriteFileBytes(dir_ / "Holiday" / "my photo.JPG", "hello\nworld\n");
    test::WriteFileBytes(dir_ / "lines.txt", "first\nsecond\r\nthird");
    photo_ = MakeItem(dir_ / "Holiday" / "my photo.JPG", true);
    folder_ = MakeItem(dir_ / "Holiday", false);
    // The batch date tags start from this moment instead of the clock, which makes their results
    // repeatable.
    context_.BatchRunState().BatchStartTime = EncodeDateTime(2024, 1, 31, 22, 5, 9, 0);
    // Ten items make the plain counters two digits wide: the first is "01", the last "10".
    context_.BatchRunState().BatchItemCount = 10;
    context_.Settings.IncNrZeroPadding = true;
    context_.Settings.IncNrSkipUnchecked = false;
  }

  // The empty metadata object lets a test add values straight away. A folder's new name has no
  // extension part.
  static std::unique_ptr<TRenInfo> MakeItem(const std::filesystem::path& path, bool isFile) {
    auto item = std::make_unique<TRenInfo>(path.string(), isFile);
    item->ReadFileInfo();
    item->SetMetaData(std::make_unique<TMetaData>());
    item->SetErrorCode(kStatusOK);
    item->NewName = item->isFile() ? std::string(item->Name()) + std::string(item->Extension())
                                   : std::string(item->Name());
    return item;
  }

  std::string Run(std::string_view text, TRenInfo& item, int index = 0) {
    return parser_.ParseTags(parser_.PrepareTags(text), index, item);
  }

  // The status is not reset between cases, so the item has to come in with kStatusOK.
  void Check(const std::vector<Case>& cases, TRenInfo& item, int index = 0) {
    for (const Case& c : cases) {
      EXPECT_EQ(Run(c.text, item, index), c.expected) << c.text;
      EXPECT_EQ(item.ErrorCode(), kStatusOK) << c.text;
    }
  }

  std::filesystem::path dir_;
  TBatchRunContext context_;
  // Bound to the parser inside context_, which therefore has to be declared first.
  TTagParser& parser_ = context_.TagParser();
  std::unique_ptr<TRenInfo> photo_, folder_;
};

TEST_F(TagTableTest, RegistrationsAndAliases) {
  // The 121 registered names and the 14 blank-free aliases listed below make the 135 keys. A tag
  // added to the table changes the first number, and an alias the second.
  EXPECT_EQ(parser_.RegistrationCount(), 121u);
  EXPECT_EQ(parser_.KeyCount(), 135u);
  for (const char* name : {"numfiles", "numdirs", "dirname", "foldername", "filecontent", "fileline", "numitems",
                           "incnr", "decnr", "incalpha", "inchex", "incroman", "randstr", "incnrdir"})
    EXPECT_NE(parser_.FindTag(name), nullptr) << name;
  EXPECT_EQ(Run("<IncNr:3>|<Inc Nr:3>", *photo_, 4), "007|007");
  // No alias: the blank-free spelling is a metadata key.
  photo_->MutableMedia().Subsecond = 7;
  photo_->MetaData()->AddValue("imgsubsec", "meta");
  EXPECT_EQ(Run("<Img Subsec>|<ImgSubsec>", *photo_), "07|meta");
}

// The name a picker line's click inserts, as the parser looks it up.
std::string InsertedName(const TTagPickerLine& line) {
  // Preparation lowers the name; the cut then drops "<" and ends before the first ":" or ">".
  // "<Inc Nr:3>" would give "inc nr".
  const std::string prepared = TTagParser::PrepareTagText(line.InsertText());
  return prepared.substr(1, prepared.find_first_of(":>") - 1);
}

TEST_F(TagTableTest, EveryPickerLineParsesToItsOwnRow) {
  std::set<std::pair<int, int>> places;
  for (const TTagCatalogueRow& row : TagCatalogue()) {
    for (const TTagPickerLine& line : row.Lines) {
      SCOPED_TRACE(line.Caption);
      // The set refuses a page and position it already holds, which exposes two lines sharing one
      // place.
      EXPECT_TRUE(places.emplace(line.Page, line.Position).second) << "two lines in one place";
      EXPECT_NE(line.Page, tpFav);
      const std::string name = InsertedName(line);
      // A row without names stands for a metadata key. The parser must not know that name, because
      // a registered tag would be used instead.
      if (row.Names.empty()) {
        EXPECT_EQ(parser_.FindTag(name), nullptr) << "a metadata key that a tag shadows";
      } else {
        // One of the row's own names or its blank-free spelling, not a tag of another row.
        EXPECT_TRUE(std::any_of(row.Names.begin(), row.Names.end(), [&](std::string n) {
          if (n == name) return true;
          std::erase(n, ' ');
          // n is a copy, so removing its blanks leaves the catalogue as it is. The shortened
          // spelling counts only if the parser really has it as an alias.
          return n == name && parser_.FindTag(n);
        })) << name;
      }
      photo_->SetErrorCode(kStatusOK);
      EXPECT_NE(Run(line.InsertText(), *photo_), line.InsertText());
      // This photo has no position, so GPS lines may report just that; a different error means the
      // inserted text does not work.
      EXPECT_TRUE(photo_->ErrorCode() == kStatusOK || photo_->ErrorCode() == kStatusNoGps) << photo_->ErrorCode();
    }
  }
  EXPECT_EQ(places.size(), TagPickerLines().size());
  EXPECT_TRUE(std::is_sorted(TagPickerLines().begin(), TagPickerLines().end(), [](const auto& a, const auto& b) {
    return std::pair(a.Page, a.Position) < std::pair(b.Page, b.Position);
  }));
}

TEST_F(TagTableTest, EveryTagIsReachableInThePicker) {
  // The rows the picker has never listed: the file type, and the counted track and disc numbers, where it offers
  // the metadata keys "track" and "disc" themselves.
  const std::set<std::string> unlisted = {"filetype", "id3 track", "id3 trackcount", "id3 disc", "id3 disccount"};
  std::size_t registrations = 0;
  for (const TTagCatalogueRow& row : TagCatalogue()) {
    if (row.Names.empty()) continue;
    SCOPED_TRACE(row.Names.front());
    // Summed to be compared with the parser's own count below, which finds a tag that was
    // registered without a catalogue row.
    registrations += row.Names.size();
    for (const std::string& name : row.Names) EXPECT_NE(parser_.FindTag(name), nullptr) << name;
    // Works both ways: a listed exception must have no picker line, and every other named row must
    // have at least one.
    EXPECT_EQ(row.Lines.empty(), unlisted.contains(row.Names.front()));
  }
  EXPECT_EQ(registrations, parser_.RegistrationCount()) << "a registration outside the catalogue";
}

TEST_F(TagTableTest, FileFacts) {
  TRenInfo& item = *photo_;
  item.FilesInDir = 7;
  item.DirsInDir = 2;
  // <CSV> counts these from 1. "0" and "x" fall back to the first value, and 3, past the end,
  // gives nothing.
  item.Extra().ListValues = {"first", "second"};
  item.StoredExifToolValues().AddValue("Artist", "Ann");
  item.FExifToolLoaded = true;
  item.IsImage = true;
  // Units above bytes round up, so 12 bytes are 1 KB. The digests belong to the bytes written by
  // the fixture, MD5 in lower case and SHA1 in upper case. The ExifTool lookup ignores case, so
  // "ARTIST" finds "Artist".
  Check({{"<Ext>", "JPG"},
         {"<Name>", "my photo"},
         {"<Num Files>|<NumFiles:000>|<Num Dirs:3>", "7|007|002"},
         {"<Dir Name>|<Folder Name:0>", "Holiday|Holiday"},
         {"<CSV>|<CSV:2>|<CSV:0>|<CSV:x>|<CSV:3>", "first|second|first|first|"},
         {"<FileSize>|<FileSize B:0000>|<FileSize KB>|<FileSize Text>", "12|0012|1|12 b"},
         {"<MD5>", "0f723ae7f9bf07744445e93ac5595156"},
         {"<SHA1>", "58853E8A5E8272B1012F9A52A80758B27BD0D3CB"},
         {"<MediaType>", "image"},
         {"<ExifTool:ARTIST>|<ExifTool>|<ExifTool:Model>", "Ann||"}},
        item);
  // 1.5 KB shows as 2 in whole KB, but as "1.5 kb" in the text form; even as TB it is still 1.
  item.Size = 1536;
  Check({{"<FileSize KB>|<FileSize MB>|<FileSize Text>", "2|1|1.5 kb"}, {"<FileSize TB:5>", "00001"}}, item);
  item.Size = 0;
  Check({{"<FileSize KB>", "0"}}, item);
  // A folder has no extension, size or digest.
  Check({{"<Ext>|<Name>|<FileSize Text>|<MD5>", "|Holiday||"}}, *folder_);
}

TEST_F(TagTableTest, NamePartsAndWords) {
  TRenInfo& item = *photo_;
  // Words are split at the blank and at the dot, so the extension is the third word. An argument
  // that is no number gives the first word.
  item.NewName = "my photo.jpg";
  Check({{"<Word>|<Word:2>|<Word:3>|<Word:4>|<Word:x>", "my|photo|jpg||my"}}, item);
  // Positions start at 1, from the right for RSubstr, and the extension is left out. A missing
  // length gives nothing, while one that is too long stops at the end: "5:9" gives "ef".
  item.NewName = "abcdef.txt";
  Check({{"<Substr:1:3>|<RSubstr:1:3>|<Substr:3>|<Substr:5:9>", "abc|def||ef"}}, item);
  // Positions count characters, not bytes; texts are searched for.
  item.NewName = "ñandú çé.txt";
  // The name before the extension has eight characters but more bytes in UTF-8, so counting bytes
  // would cut letters in half. With " " as the second argument the part ends before the blank.
  Check({{"<Substr:4:2>|<RSubstr:1:2>|<Substr:1:\" \">|<RSubstr:3:1>", "dú|çé|ñandú| "},
         // A third argument moves the start just after the text it finds.
         {"<Substr:1:2:ç>|<Substr:1:1:2>", "é|a"}},
        item);
}

TEST_F(TagTableTest, BatchDates) {
  // Hour 22 plus 2 wraps to "00", and the day after the 31st is "01". For month and day names the
  // letter case of the x pattern sets the case of the result, and four letters give the full name.
  // A pattern that is not known gives nothing. The timestamp reads the date as UTC.
  Check({{"<Date>|<Time>", "2024-01-31|22-05-09"},
         {"<Date:yyyymmdd:+1d>|<Date:+1d>", "20240201|+131"},
         {"<Hour>|<Min>|<Sec:1>", "22|05|9"},
         // Offsets take the part's own unit unless they name one.
         {"<Hour:+2>|<Hour:+2d>|<Day:+1>|<Month:+1>", "00|22|01|02"},
         // The evaluator pads an hour given a one-digit argument.
         {"<Hour:5>", "00022"},
         {"<Year>|<Year:00>|<Year:000>|<Year:-1:00>", "2024|24|2024|2023"},
         {"<Month>|<Month:0>|<Month:XXX>|<Month:Xxxx>|<Month:x>|<Month:xx>|<Month:y>", "01|1|JAN|January|Jan|jan|"},
         {"<Day:0>|<Day:5>|<Day:XXXX>|<Day:Xx>|<Day:xxxx>", "31||WEDNESDAY|Wed|wednesday"},
         {"<UnixTimestamp>|<UnixTimestamp:+1>", "1706738709|1706738710"}},
        *photo_);
  // A month offset keeps the day within the month.
  Check({{"<Day:+1m>|<Month:+1m>", "29|02"}}, *photo_);
}

TEST_F(TagTableTest, ItemDates) {
  TRenInfo& item = *photo_;
  // A leap day, so that one day more is 1 March and one year more is still a date in 2021.
  item.NewCreatedDate = EncodeDateTime(2020, 2, 29, 7, 8, 9, 0);
  item.NewModifiedDate = item.NewCreatedDate;
  Check({{"<Date Created>|<Time Created:hh.nn>|<Date Modified:yyyy:+1y>", "2020-02-29|07.08|2021"},
         // Created parts are never padded by the evaluator; modified parts are.
         {"<Hour Created:5>|<Hour Modified:5>", "7|00007"},
         {"<Year Created:00>|<Month Modified:Xxxx>|<Day Created:+1>", "20|February|01"},
         {"<UnixTimestamp Created>|<UnixTimestamp Modified>", "1582960089|1582960089"}},
        item);
  // For a folder the modified hour is empty, although its created hour, modified date and modified
  // timestamp still give values.
  folder_->NewCreatedDate = folder_->NewModifiedDate = item.NewCreatedDate;
  Check({{"<Hour Modified>|<Hour Created>|<UnixTimestamp Modified>|<Date Modified>", "|07|1582960089|2020-02-29"}},
        *folder_);
  // Missing dates give nothing.
  item.NewCreatedDate = 0;
  Check({{"<Date Created>|<Year Created>|<Hour Created>|<UnixTimestamp Created>", "|||"}}, item);
}

TEST_F(TagTableTest, ImageVideoAndAudio) {
  TRenInfo& item = *photo_;
  item.MutableMedia().Width = 3000;
  item.MutableMedia().Height = 2000;
  item.MutableMedia().DPI = 300;
  item.MutableMedia().Subsecond = 5;
  item.MutableMedia().MediaDate = EncodeDateTime(2019, 12, 24, 18, 30, 0, 0);
  item.MetaData()->AddValue("datetimeoriginal", "2023:07:14 18:30:05");
  item.MetaData()->AddValue("duration", "3725");
  item.MutableMedia().id3Year = "2021";
  item.MutableMedia().Track = 7;
  item.MutableMedia().TrackCount = 12;
  item.MutableMedia().DiscCount = 2;
  // The first argument pads and the second names the unit: 3000 pixels at 300 DPI are 10.0 inch or
  // 25.4 cm. <Img Year> reads the media date, but <Img DateOriginal> reads the metadata, hence
  // 2019 beside 2023. The 3725 seconds split into 1 hour, 2 minutes and 5 seconds.
  Check({{"<Width>|<Img Height:00000>|<Video Width:0:inch>|<Width:0:cm>|<Height:0:MM>|<Width:0:px>",
          "3000|02000|10.0|25.4|169.3|3000"},
         {"<DPI>|<Img DPI:0000>", "300|0300"},
         {"<Img Year>|<Video Date Year:00>|<Img Month:Xxx>|<Img Hour:+1>|<Img Subsec>", "2019|19|Dec|19|05"},
         {"<Img DateOriginal>|<Img TimeOriginal:hhnn>|<Img DateCreate>", "2023-07-14|1830|"},
         {"<Video Date>|<Video Time>", "2019-12-24|18-30-00"},
         {"<Duration>|<Video Hour>|<Duration Min:1>|<Duration Sec>", "1hr, 2min, 5sec|01|2|05"},
         {"<ID3 Year:00>|<Audio Year>|<Audio Track>|<ID3 TrackCount>", "21|2021|07|12"},
         {"<ID3 Disc>|<Audio DiscCount>", "|2"}},
        item);
  // Fractional durations (animations) round half to even.
  for (const auto& [duration, text] : {std::pair{"1.5", "2secs"}, {"2.5", "2secs"}, {"0.96", "1sec"},
                                       {"59.5", "1min, 0sec"}, {"abc", ""}, {"1e12", ""}}) {
    *item.MetaData()->Values.Find("duration") = duration;
    // Rounding comes before the split, so 59.5 becomes 60 and then "1min, 0sec". Text and huge
    // numbers give nothing.
    Check({{"<Duration>", text}}, item);
  }
  // The zero in the "07" above depends on this setting.
  context_.Settings.IncNrZeroPadding = false;
  Check({{"<ID3 Track>", "7"}}, item);
  // Without a media date, a DPI or a duration.
  item.MutableMedia().MediaDate = 0.5;
  // There is nothing to divide by now, so the height in inches falls back to the plain pixel count
  // of 2000.
  item.MutableMedia().DPI = 0;
  item.MutableMedia().id3Year = "";
  item.MutableMedia().Width = 0;
  Check({{"<Img Year>|<Video Date Year>|<Height:0:inch>|<Width>|<ID3 Year>", "||2000||0"}}, item);
}

TEST_F(TagTableTest, GpsTags) {
  TRenInfo& item = *photo_;
  // Without a position GPS tags are replaced by nothing, and only the status tells why.
  EXPECT_EQ(Run("<GPS City>|<GPS Lat Dir>", item), "|");
  EXPECT_EQ(item.ErrorCode(), kStatusNoGps);
  // A status already set is kept.
  item.SetErrorCode(kStatusInvalidTag);
  Run("<GPS Lat>", item);
  EXPECT_EQ(item.ErrorCode(), kStatusInvalidTag);

  item.SetErrorCode(kStatusOK);
  item.MutableMedia().GpsExists = true;
  item.MutableMedia().GpsLocationFetched = true;
  item.MutableMedia().GpsLatitudeDegrees = 52;
  item.MutableMedia().GpsLatitudeMinutes = 22.5;
  item.MutableMedia().GpsLatitudeSeconds = 30.456;
  item.MutableMedia().GpsLatitudeDirection = "N";
  item.MutableMedia().GpsLongitudeDegrees = 4;
  item.MutableMedia().GpsLongitudeMinutes = 53.4;
  item.MutableMedia().GpsLongitudeSeconds = 1.005;
  item.MutableMedia().GpsLongitudeDirection = "E";
  item.MutableMedia().GpsAltitude = 12.6;
  item.Extra().GpsCity = "Amsterdam";
  item.Extra().GpsCountryShort = "NL";
  // Minutes and altitude are rounded to whole numbers and seconds to two decimals. Here 22.5 goes
  // up to 23, unlike the durations, where 2.5 gives 2. The state was not set and stays empty.
  Check({{"<GPS Lat Deg>|<GPS Lat Min>|<GPS Lat Sec>|<GPS Lat Dir>", "52|23|30.46|N"},
         {"<GPS Lng Deg:3>|<GPS Lng Min>|<GPS Lng Dir>|<GPS Alt>", "004|53|E|13"},
         {"<GPS City>|<GPS Country Short>|<GPS State>", "Amsterdam|NL|"}},
        item);
}

TEST_F(TagTableTest, Counters) {
  struct CounterCase {
    const char* text;
    int index;
    const char* expected;
  };
  // The width follows the last value of the batch: hex from 250 ends at 259, which is 103, so the
  // first is "0FA". Dec Nr ends on its start value, so with 100, step 10 and index 8 one step is
  // left, giving 110. Letters go on from z to aa and from ZZ to AAA, and Roman numerals have no
  // zero.
  const CounterCase cases[] = {
      {"<Inc Nr>", 0, "01"},         {"<Inc Nr>", 9, "10"},
      // One digit is the start and, through the evaluator, the width.
      {"<Inc Nr:5>", 0, "00005"},    {"<Inc Nr:10:5>", 2, "20"},      {"<Inc Nr:001>", 1, "002"},
      {"<Inc Nr::3>", 1, "04"},      {"<Inc Nr:-3>", 1, "-02"},
      {"<Dec Nr>", 0, "10"},         {"<Dec Nr>", 9, "01"},           {"<Dec Nr:100:10>", 8, "110"},
      {"<Inc Hex:250>", 0, "0FA"},   {"<Inc Hex:250>", 9, "103"},     {"<Inc Hex:0:16>", 1, "10"},
      {"<Inc Alpha:z>", 0, "z"},     {"<Inc Alpha:z>", 1, "aa"},      {"<Inc Alpha:z>", 2, "ab"},
      {"<Inc Alpha>", 0, "A"},       {"<Inc Alpha::2>", 1, "C"},      {"<Inc Alpha:ZZ>", 1, "AAA"},
      {"<Inc Roman>", 3, "IV"},      {"<Inc Roman:1990>", 0, "MCMXC"}, {"<Inc Roman:0>", 0, ""},
      {"<Num Items>", 0, "10"},      {"<NumItems:000>", 0, "010"},
  };
  for (const CounterCase& c : cases) EXPECT_EQ(Run(c.text, *photo_, c.index), c.expected) << c.text << " " << c.index;
  EXPECT_EQ(photo_->ErrorCode(), kStatusOK);

  // Without padding the same counters give their bare digits.
  context_.Settings.IncNrZeroPadding = false;
  EXPECT_EQ(Run("<Inc Nr>|<Inc Hex:250>|<Dec Nr>", *photo_, 0), "1|FA|10");

  // Arguments that must be whole numbers: the tag stays and the item gets 116.
  const Case invalid[] = {{"<Inc Nr:one>", "<inc nr:one>"},
                          {"<Inc Hex:1:x>", "<inc hex:1:x>"},
                          {"<Inc Roman:1.5>", "<inc roman:1.5>"},
                          {"<Inc Nr:99999999999>", "<inc nr:99999999999>"}};
  // 99999999999 is a whole number but too large for a counter, although <Rand> accepts bounds up
  // to the top of the 64-bit range.
  for (const Case& c : invalid) {
    photo_->SetErrorCode(kStatusOK);
    EXPECT_EQ(Run(c.text, *photo_), c.expected);
    EXPECT_EQ(photo_->ErrorCode(), kStatusInvalidTag) << c.text;
  }
}

TEST_F(TagTableTest, CountersSkipUncheckedItems) {
  TBatchList list;
  std::vector<TRenInfo*> items;
  for (int i = 0; i < 4; ++i) {
    auto item = std::make_unique<TRenInfo>((dir_ / ("f" + std::to_string(i) + ".txt")).string(), true);
    item->FilesInDir = 4;
    items.push_back(&list.Add(std::move(item)));
  }
  // Three of the four items stay checked, which matches the BatchItemCount of 3 set below; Dec Nr
  // starts from that number.
  items[1]->FMarked = false;
  context_.BatchRunState().BatchItems = &list;
  context_.BatchRunState().WorkItems = items;
  context_.BatchRunState().CheckedBefore.clear();
  context_.BatchRunState().BatchItemCount = 3;
  context_.Settings.IncNrSkipUnchecked = true;
  std::vector<std::string> values;
  // The indexes remain positions in the full list. Index 2 is only the second checked item, so it
  // gets 2 and B, not 3 and C.
  for (int i : {0, 2, 3}) values.push_back(Run("<Inc Nr>.<Dec Nr>.<Inc Alpha>.<Inc NrDir:5>", *items[i], i));
  EXPECT_EQ(values, (std::vector<std::string>{"1.3.A.5", "2.2.B.6", "3.1.C.7"}));
  // An unchecked item has no number of its own and gets "0", not the start value 5.
  EXPECT_EQ(Run("<Inc NrDir:5>", *items[1], 1), "0");
}

TEST_F(TagTableTest, FolderCounters) {
  const auto a1 = MakeItem(dir_ / "Holiday" / "my photo.JPG", true);
  test::WriteFileBytes(dir_ / "b.txt", "");
  const auto b = MakeItem(dir_ / "b.txt", true);
  a1->FilesInDir = 3;
  b->FilesInDir = 2;
  // The count is kept per folder in the batch state, not on the item: b starts at 1 again, and
  // evaluating a1 once more moves its folder on to 2. Both spellings of the tag share that count.
  EXPECT_EQ(Run("<Inc NrDir>", *a1, 0), "1");
  EXPECT_EQ(Run("<Inc NrDir>", *b, 1), "1");
  EXPECT_EQ(Run("<IncNrDir>", *a1, 2), "2");
  // Starts all folders afresh; otherwise the next value would continue from the count reached
  // above.
  context_.BatchRunState().ClearFolderCounters();
  // Padded to what the folder's last file will get.
  a1->FilesInDir = 12;
  // With 12 files, start 0 and step 10 the last value is 110, so three digits are used from the
  // beginning.
  EXPECT_EQ(Run("<Inc NrDir:0:10>", *a1, 0), "000");
  EXPECT_EQ(Run("<Inc NrDir:0:10>", *a1, 1), "010");
}

TEST_F(TagTableTest, RandomValues) {
  // Three items after one preparation: three different values; a first draw never reaches the upper bound.
  for (int round = 0; round < 50; ++round) {
    // Prepared once for all three draws, because preparing again forgets the values already given
    // out and would allow repeats.
    const std::string text = parser_.PrepareTags("<Rand:1:4>");
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
      const std::string value = parser_.ParseTags(text, i, *photo_);
      // A 4 can only come from stepping past a value that is already taken, so it is not accepted
      // for the first item.
      ASSERT_TRUE(value == "1" || value == "2" || value == "3" || (i > 0 && value == "4")) << value;
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 3u);
  }
  // Min = Max gives Min; the one-digit first argument pads as for every Rand tag.
  EXPECT_EQ(Run("<Rand:5:5>|<Rand:-5:-5>", *photo_), "00005|-5");
  EXPECT_EQ(Run("<Rand>", *photo_).size(), 10u);
  // The default width follows the upper bound, which has 19 digits.
  EXPECT_EQ(Run("<Rand:0:9223372036854775807>", *photo_).size(), 19u);
  // At the top of the 64-bit range the stepping wraps to the lower bound instead of overflowing.
  const std::string top = parser_.PrepareTags("<Rand:9223372036854775806:9223372036854775807>");
  // The first draw leaves out the upper bound, so only the lower one is possible. The second steps
  // up to the bound, and the third repeats the lower one because both are used.
  EXPECT_EQ(parser_.ParseTags(top, 0, *photo_), "9223372036854775806");
  EXPECT_EQ(parser_.ParseTags(top, 1, *photo_), "9223372036854775807");
  EXPECT_EQ(parser_.ParseTags(top, 2, *photo_), "9223372036854775806");

  const std::string letters = Run("<Rand Str:2000000000>", *photo_);
  EXPECT_EQ(letters.size(), 255u);  // the longest name
  // The letters run from a to y; z is not among them.
  EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnopqrstuvwxy"), std::string::npos);
  EXPECT_EQ(Run("<RandStr:0>", *photo_), "");
  EXPECT_EQ(Run("<Rand Str>|<Rand Str:-1>", *photo_).size(), 17u);
  EXPECT_EQ(photo_->ErrorCode(), kStatusOK);

  for (const char* text : {"<Rand:x>", "<Rand:1:99999999999999999999>", "<Rand Str:many>"}) {
    photo_->SetErrorCode(kStatusOK);
    Run(text, *photo_);
    EXPECT_EQ(photo_->ErrorCode(), kStatusInvalidTag) << text;
  }
}

TEST_F(TagTableTest, FileContentAndLines) {
  const std::string lines = (dir_ / "lines.txt").string();
  TRenInfo& item = *photo_;
  // Lines count from 1, while content takes a byte offset from 0 and a length. At offset 10 only 2
  // of the 5 bytes asked for are left, and the result is empty instead of a shorter piece.
  Check({{"<File Line:1>|<File Line>|<File Line:0>|<File Line:9>", "hello|||"},
         {"<File Content:0:5>|<FileContent:6:5>|<File Content:10:5>|<File Content:0:0>", "hello|world||"},
         // A count far beyond the file reads nothing and allocates nothing.
         {"<File Content:0:2000000000>", ""}},
        item);
  // The third argument names another file; a second one is not read.
  const std::string other = ":\"" + lines + "\">";
  // The path is quoted because it could hold a ":". The "\r" before the line end is not part of
  // the line.
  EXPECT_EQ(Run("<File Line:2:" + other, item), "second");
  EXPECT_EQ(Run("<File Line:3:x" + other, item), "third");
  EXPECT_EQ(Run("<File Content:6:6" + other, item), "second");
  // Here the path is the second argument, so the item's own file is read.
  EXPECT_EQ(Run("<File Line:1:" + lines + ">", item), "hello");
  // A file that cannot be read gives nothing and no error.
  Check({{"<File Line:1::/nonexistent/file>|<File Content:0:4::/nonexistent/file>", "|"}}, item);
  // Read once per item and argument set.
  EXPECT_EQ(Run("<File Content:0:5>", item), "hello");
  test::WriteFileBytes(dir_ / "Holiday" / "my photo.JPG", "changed\n");
  EXPECT_EQ(Run("<File Content:0:5>", item), "hello");
  // Other arguments are not covered by the stored result, so the file is read again and shows its
  // new content.
  EXPECT_EQ(Run("<File Content:0:4>", item), "chan");
  EXPECT_EQ(item.ErrorCode(), kStatusOK);
  Run("<File Line:x>", item);
  EXPECT_EQ(item.ErrorCode(), kStatusInvalidTag);
}

}  // namespace
}  // namespace qorv
