/*
 * Exercises the metadata tree: blocks that hold case-insensitive key and value pairs, and child
 * blocks kept sorted by Order. Values enter through AddValue or AddIntValue, the first one stored
 * under a key stays, and a lookup asks the block itself before it walks down the children. Adding
 * a value also records its key, with the file kinds of the block, in the table behind MetaKeys(),
 * which blocks share. The small classes at the top stand in for real readers, so that class
 * lookup, virtual calls and loading from a file can be tested alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/DateTime.h"
#include "base/Stuff_Numbers.h"
#include "metadata/MetaData.h"
#include "metadata/MetaStream.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// The blocks add nothing of their own because these tests need only distinct classes, one of them
// derived from another.
class TBlockA : public TMetaData {};
class TBlockB : public TMetaData {};
class TBlockADescendant : public TBlockA {};

// A stream reader: stores "Magic" and every "key=value" line after a "QTST" signature.
class TLineReader : public TMetaData {
 public:
  void LoadFromStream(TMetaStream& stream) override {
    TMetaData::LoadFromStream(stream);
    // The length is tested first because ReadBytes raises when fewer bytes are left. A foreign or
    // short file therefore ends here quietly, with no values stored.
    if (stream.BytesLeft() < 4 || stream.ReadBytes(4) != "QTST") return;
    // Stored only once the signature has matched, so the presence of Magic tells a test that the
    // file was accepted.
    AddIntValue("Magic", 1);
    const std::string text = stream.ReadAvailable(static_cast<std::size_t>(stream.BytesLeft()));
    std::size_t start = 0;
    // A last line without a newline still counts: end becomes text.size(), and start then moves
    // one past it, which ends the loop.
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      // The split is at the first equals sign, so later ones stay in the value, and a line without
      // one is passed over.
      if (const std::size_t eq = line.find('='); eq != std::string::npos)
        AddValue(line.substr(0, eq), line.substr(eq + 1));
      start = end + 1;
    }
  }
};

// Counts the calls of the add-value slot, to show what bypasses it.
class TCountingBlock : public TMetaData {
 public:
  void AddValue(std::string_view key, std::string_view value) override {
    ++calls;
    TMetaData::AddValue(key, value);
  }
  int calls = 0;  // zeroed without a constructor of its own, like every reader field
};

TEST(MetaData, LookupOrderOwnValuesThenChildrenByOrderDepthFirst) {
  TMetaData root;
  TMetaData& xmp = root.Children.AddChild(MetaClass<TBlockB>(), 2);
  TMetaData& exif = root.Children.AddChild(MetaClass<TBlockA>(), 4);
  exif.AddValue("Artist", "from exif");
  xmp.AddValue("Artist", "from xmp");
  EXPECT_EQ(root.GetValue("artist"), "from xmp");  // lower Order wins, whatever the order of creation

  // A grandchild under the first child is asked before the second child: the search is depth first.
  TMetaData& note = xmp.Children.AddChild(MetaClass<TBlockA>(), 6);
  // Order ranks a block only among its siblings: the 6 here is never compared with the 4 of exif,
  // since the whole branch under xmp is searched first.
  note.AddValue("Model", "from maker note");
  exif.AddValue("Model", "from exif");
  EXPECT_EQ(root.GetValue("MODEL"), "from maker note");

  root.AddValue("Artist", "own");
  EXPECT_EQ(root.GetValue("Artist"), "own");
  EXPECT_EQ(root.GetValue("Missing"), "");
}

// The rule holds on both paths, through the block and directly through its Values dictionary. Keys
// are stored in lower case, so the three spellings share one entry and 640 survives.
TEST(MetaData, FirstValueWinsWhateverTheKeyCase) {
  TMetaData block;
  block.AddValue("ImageWidth", "640");
  block.AddValue("IMAGEWIDTH", "1280");
  block.Values.AddValue("imagewidth", "1920");
  EXPECT_EQ(block.GetValue("IMAGEWIDTH"), "640");
  EXPECT_EQ(block.GetValueAsInteger("imageWidth"), 640);
  ASSERT_EQ(block.Values.Count(), 1u);
  EXPECT_EQ(block.Values.begin()->first, "imagewidth");
}

TEST(MetaData, AddValueTrimsTheEndAndSkipsEmpty) {
  TMetaData block;
  block.AddValue("Title", "  ");
  block.AddValue("", "x");
  // The explicit length of 9 keeps the final NUL inside the view. Blanks, tab, line ends and that
  // NUL are cut from the end, while the leading space stays.
  block.AddValue("Comment", std::string_view(" abc \t\r\n\0", 9));
  block.AddValue("Caption", "caf\xC3\xA9");  // a UTF-8 tail is no blank
  EXPECT_EQ(block.Values.Find("title"), nullptr);
  EXPECT_EQ(block.Values.Count(), 2u);
  EXPECT_EQ(block.GetValue("Comment"), " abc");
  EXPECT_EQ(block.GetValue("Caption"), "caf\xC3\xA9");
  // Trimming never made a blank value the first one: a later real value is still taken.
  block.AddValue("Title", "Real");
  EXPECT_EQ(block.GetValue("Title"), "Real");
}

// A zero or an empty key stores nothing, so a missing number and a zero look the same to a reader
// of the block. Negative numbers are kept, and 5000000000 shows that the value is not cut to 32
// bits.
TEST(MetaData, AddIntValueSkipsZeroAndBypassesTheAddValueSlot) {
  // Created through its class object, as the factory's readers are, so the check of calls below
  // also proves that this path zeroes plain fields. The cast is valid because the object really is
  // a TCountingBlock.
  auto made = MetaClass<TCountingBlock>()->Create();
  auto& block = static_cast<TCountingBlock&>(*made);
  EXPECT_EQ(block.calls, 0);
  block.AddIntValue("Width", 0);
  block.AddIntValue("", 3);
  block.AddIntValue("Offset", -5);
  block.AddIntValue("Size", 5000000000);
  EXPECT_EQ(block.calls, 0);
  EXPECT_EQ(block.Values.Find("width"), nullptr);
  EXPECT_EQ(block.GetValue("Offset"), "-5");
  EXPECT_EQ(block.GetValue("Size"), "5000000000");
}

TEST(MetaData, FirstValueHelpers) {
  TMetaData block;
  block.AddValue("PixelXDimension", "1024");
  block.AddValue("Pages", "twelve");
  // The names are tried in the order given, and an empty list simply yields empty text.
  EXPECT_EQ(block.GetFirstValue({}), "");
  EXPECT_EQ(block.GetFirstValue({"width", "pixelxdimension", "imagewidth"}), "1024");
  EXPECT_EQ(block.GetFirstValueAsInteger({"width", "PIXELXDIMENSION"}), 1024);
  // Text that is no number reads as 0, just like a key that is absent, so a caller cannot tell the
  // two apart from the result.
  EXPECT_EQ(block.GetFirstValueAsInteger({"pages", "pagecount"}), 0);
  EXPECT_EQ(block.GetFirstValueAsInteger({"nothing"}), 0);
}

TEST(MetaDataList, ChildrenStaySortedAndGetOrAddReusesTheExactClass) {
  TMetaData root;
  root.SetFileTypes({mftImage});
  // Added out of order on purpose: the list must place each child by its Order at insertion,
  // without a separate sort.
  for (int order : {4, 2, 5, 1}) root.Children.AddChild(MetaClass<TMetaData>(), order);
  std::vector<int> orders;
  for (std::size_t i = 0; i < root.Children.Count(); ++i) orders.push_back(root.Children[i].Order);
  EXPECT_EQ(orders, (std::vector<int>{1, 2, 4, 5}));

  // Four plain TMetaData children already exist, one of them with Order 4, but none is a TBlockA.
  // The match is by class and not by Order, so a new child is made.
  TBlockA& first = root.Children.GetOrAdd<TBlockA>(4);
  first.AddValue("Make", "first");
  TBlockA& again = root.Children.GetOrAdd<TBlockA>(1);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.Order, 4);  // Order unchanged
  again.AddValue("Make", "second");
  EXPECT_EQ(again.GetValue("Make"), "first");

  // A descendant is another class.
  EXPECT_EQ(root.Children.FindByClass(MetaClass<TBlockADescendant>()), nullptr);
  // The derived class gets a child of its own, which brings the count to six: the four plain
  // blocks, one TBlockA and this one.
  TMetaData& descendant = root.Children.GetOrAdd(MetaClass<TBlockADescendant>(), 3);
  EXPECT_NE(&descendant, static_cast<TMetaData*>(&first));
  EXPECT_EQ(descendant.ClassName(), "TBlockADescendant");
  // Children inherit the file's kinds.
  EXPECT_EQ(descendant.FileTypes, TMetaFileTypes({mftImage}));
  EXPECT_EQ(descendant.Values.FileTypes, TMetaFileTypes({mftImage}));
  EXPECT_EQ(root.Children.Count(), 6u);
}

// The key names carry an unusual prefix because the table outlives a single block: an ordinary
// name added by another test could already have fixed the spelling or added kinds.
TEST(MetaKeys, FirstSpellingStaysAndKindsAccumulate) {
  TMetaData image;
  image.SetFileTypes({mftImage});
  TMetaData audio;
  audio.SetFileTypes({mftAudio, mftVideo});
  image.AddValue("QtstArtistName", "a");
  // The value goes into a child, yet it must count for audio and video, the kinds set on the
  // parent before the child was made.
  audio.Children.AddChild(MetaClass<TBlockA>(), 1).AddValue("QTSTARTISTNAME", "b");
  audio.AddValue("qtstAudioOnly", "c");

  // The table is searched by the lower-case key, while the entry keeps the spelling seen first for
  // display.
  const auto it = MetaKeys().find("qtstartistname");
  ASSERT_NE(it, MetaKeys().end());
  EXPECT_EQ(it->second.Name, "QtstArtistName");
  EXPECT_EQ(it->second.FileTypes, TMetaFileTypes({mftImage, mftAudio, mftVideo}));

  const auto has = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  const auto forAudio = TMetaDataDictionary::GetKeyNamesForFileType(mftAudio);
  const auto forImage = TMetaDataDictionary::GetKeyNamesForFileType(mftImage);
  EXPECT_TRUE(has(forAudio, "QtstArtistName"));
  EXPECT_TRUE(has(forAudio, "qtstAudioOnly"));
  EXPECT_TRUE(has(forImage, "QtstArtistName"));
  EXPECT_FALSE(has(forImage, "qtstAudioOnly"));
  const auto all = TMetaDataDictionary::GetAllKeyNames();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; }));
  EXPECT_TRUE(has(all, "qtstAudioOnly"));
}

TEST(MetaDataDictionary, NameValueListUsesDisplayNamesSorted) {
  TMetaDataDictionary dict;
  dict.AddValue("QtstZeta", "1");
  dict.AddValue("qtstalpha", "2");
  dict.AddValue("QTSTMiddle", "x=y");
  // The order ignores case. A plain byte comparison would put both names with a capital Q before
  // qtstalpha.
  EXPECT_EQ(dict.ToNameValueList(), (std::vector<std::string>{"qtstalpha=2", "QTSTMiddle=x=y", "QtstZeta=1"}));
}

// A prefix up to the first colon is dropped, hyphens and underscores vanish and the letter after
// each is raised, as is the first letter. So a:b:c loses only its a and becomes B:c. A name that
// starts with # once its prefix is gone gives an empty key, which AddValue would skip.
TEST(MetaData, NormalizeKey) {
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {
      {"exif:date-time_original", "DateTimeOriginal"},
      {"dc:title", "Title"},
      {"a:b:c", "B:c"},
      {"#comment", ""},
      {"x:#comment", ""},
      {"already_Camel", "AlreadyCamel"},
      {"trailing-", "Trailing"},
      {"--x", "X"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"", ""},
  };
  TMetaData block;
  for (const auto& c : cases) EXPECT_EQ(block.NormalizeKey(c.name), c.key) << c.name;
}

// Fractions and a numeric offset are ignored, so 13:05:09.123+02:00 stays 13:05:09. A leading utc
// in either case asks for conversion to local time, which adds two hours in July and one in
// January; those rows need a Central European zone. Text that does not parse gives 0 instead of an
// exception.
TEST(MetaData, ParseDateTime) {
  struct Case {
    const char* text;
    TDateTime expected;
  } cases[] = {
      {"2021:07:04 13:05:09", EncodeDateTime(2021, 7, 4, 13, 5, 9, 0)},
      {"2021-07-04T13:05:09.123+02:00", EncodeDateTime(2021, 7, 4, 13, 5, 9, 0)},
      {"UTC 2021-07-04T13:05:09Z", EncodeDateTime(2021, 7, 4, 15, 5, 9, 0)},  // the tests' zone is CEST here
      {"utc 2021-01-04 13:05:09", EncodeDateTime(2021, 1, 4, 14, 5, 9, 0)},
      {"2021:07:04", EncodeDate(2021, 7, 4)},
      {"2021:07:04 13:05", 0},
      {"2021:13:40 10:00:00", 0},
      {"2021:02:30", 0},  // a date-only text that is no date never raises
      {"abcdefghij", 0},
      {"utc 2021:07:04", 0},  // the length counts "utc"
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TMetaData::ParseDateTime(c.text), c.expected) << c.text;

  TMetaData block;
  block.AddValue("CreateDate", "2020:02:29 23:59:59");
  EXPECT_DOUBLE_EQ(block.GetValueAsDateTime("createdate"), EncodeDateTime(2020, 2, 29, 23, 59, 59, 0));
  EXPECT_DOUBLE_EQ(block.GetValueAsDateTime("none"), 0);
}

TEST(MetaData, LoadFromFileRunsTheStreamReader) {
  const auto dir = test::NewTempDir();
  const std::string good = (dir / "a.qtst").string();
  // One file covers three rules: trailing blanks are trimmed, the last line is read like the
  // others, and the second Title does not replace the first.
  test::WriteFileBytes(good, "QTSTTitle=Hello  \nArtist=Me\nTitle=Later\n");
  auto reader = MetaClass<TLineReader>()->Create();
  reader->LoadFromFile(good);
  EXPECT_EQ(reader->GetValue("title"), "Hello");
  EXPECT_EQ(reader->GetValue("artist"), "Me");
  EXPECT_EQ(reader->GetValue("magic"), "1");

  const std::string other = (dir / "b.qtst").string();
  test::WriteFileBytes(other, "PK\x03\x04 not ours");
  auto quiet = MetaClass<TLineReader>()->Create();
  quiet->LoadFromFile(other);
  EXPECT_EQ(quiet->Values.Count(), 0u);

  // Opening errors pass to the caller; a FIFO with a media name must not block.
  EXPECT_THROW(reader->LoadFromFile((dir / "missing.qtst").string()), EStreamError);
  const std::string fifo = (dir / "pipe.qtst").string();
  // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(reader->LoadFromFile(fifo), EStreamError);
  EXPECT_THROW(reader->LoadFromFile(dir.string()), EStreamError);
}

}  // namespace
}  // namespace qorv
