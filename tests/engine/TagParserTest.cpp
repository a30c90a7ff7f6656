/*
 * Checks how the tag parser turns a rename text with bracketed tags into a new name. The fixture
 * registers a few small handlers and fills one item with metadata, and its cases go through
 * preparation first and evaluation second. Plain tests below it call the bracket check, argument
 * splitting, tag registration, character replacement, zero padding and date helpers directly.
 * Expected values sit in case tables, so a changed rule shows up as the tag text that broke.
 */
#include "engine/TagParser.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchRunContext.h"

namespace qorv {
namespace {

// std::from_chars stops at the first character it cannot use without reporting an error, so the
// end pointer is compared too: "5x" throws just like "one", an empty text or a number out of
// range.
long long WholeNumber(const std::string& text) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) throw EConvertError("not a whole number: " + text);
  return value;
}

// A parser with a handful of tags standing in for the table.
class TagParserTest : public ::testing::Test {
 protected:
  TagParserTest() : parser_(context_, false), item_("/data/photo.JPG", true) {
    parser_.AddTag("name", [](std::string& r, const TTagArgs&, int, TRenInfo& item) { r = item.Name(); }, false,
                   false);
    parser_.AddTag(
        "ext", [](std::string& r, const TTagArgs&, int, TRenInfo& item) { r = item.Extension().substr(1); }, false,
        false);
    // Counts from 1 without an argument, otherwise from the first one, and adds the index. The
    // handler returns bare digits; the zeros in "00005" are added by the parser afterwards.
    parser_.AddTag(
        "inc nr",
        [](std::string& r, const TTagArgs& args, int index, TRenInfo&) {
          r = std::to_string((args.empty() ? 1 : WholeNumber(args[0])) + index);
        },
        true, true);
    parser_.AddTag("width", [](std::string& r, const TTagArgs&, int, TRenInfo&) { r = "640"; }, false, false);
    // Throws on purpose, to show what the parser does with a tag whose handler fails.
    parser_.AddTag("fail", [](std::string&, const TTagArgs&, int, TRenInfo&) { throw Exception("broken"); }, false,
                   false);
    // Puts each argument in square brackets, so that empty fields and kept blanks stay visible in
    // the result.
    parser_.AddTag(
        "echo",
        [](std::string& r, const TTagArgs& args, int, TRenInfo&) {
          for (const auto& arg : args) r += "[" + arg + "]";
        },
        false, false);

    // The keys are lower case because preparation lowers tag names before the lookup.
    // "datetimeoriginal" holds both "date" and "time" while "createtime" holds only "time", which
    // is why their default formats differ.
    auto meta = std::make_unique<TMetaData>();
    meta->AddValue("datetimeoriginal", "2023:07:14 18:30:05");
    meta->AddValue("createtime", "2023:07:14 18:30:05");
    meta->AddValue("baddate", "soon");
    meta->AddValue("title", "x<Name>y");
    meta->AddValue("model", "EOS");
    meta->AddValue("lens model", "RF 50");
    item_.SetMetaData(std::move(meta));
    item_.SetErrorCode(kStatusOK);
  }

  std::string Run(std::string_view text, int index = 0) {
    return parser_.ParseTags(parser_.PrepareTags(text), index, item_);
  }

  // Must stay declared before parser_, which is constructed with a reference to it; members are
  // built in the order of declaration.
  TBatchRunContext context_;
  TTagParser parser_;
  TRenInfo item_;
};

TEST_F(TagParserTest, PrepareAndEvaluate) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"a<Name>b<Ext>c", "aphotobJPGc"},
      {"<NAME>", "photo"},
      {"<name>", "photo"},
      // A "<" without a later ">" ends the scan; a lone ">" is text.
      {"x<Y", "x<y"},
      {"<Name><Name", "photo<name"},
      {"a>b<Name>>", "a>bphoto>"},
      // A tag name running into another "<" is one unknown tag.
      {"<a<Name>", ""},
      // Values are not scanned again; their illegal characters are replaced.
      {"<Title>", "x-Name-y"},
      // One digit is both the start and the width; "10" is no width.
      {"<Inc Nr:5>", "00005"},
      {"<IncNr:5>", "00005"},
      {"<Inc Nr:10>", "10"},
      // Only tags registered with ZeroPad, and metadata values, are padded.
      {"<Ext:5>", "JPG"},
      {"<Model:5>", "00EOS"},
      // An unknown first word falls through to the tag after it; otherwise to the metadata of either.
      {"<Custom Width>", "640"},
      {"<Lens Model>", "RF 50"},
      {"<Camera Model>", "EOS"},
      {"<Nothing>", ""},
      // Metadata dates take a format (and an offset) only when the name holds "date" or "time".
      {"<DateTimeOriginal:yyyymmdd>", "20230714"},
      {"<DateTimeOriginal:YYYY.MM:+1m>", "2023.08"},
      {"<DateTimeOriginal: >", "2023-07-14"},
      {"<CreateTime: >", "18-30-05"},
      {"<DateTimeOriginal>", "2023-07-14 18-30-05"},
      {"<BadDate:yyyy>", "soon"},
      // Control characters vanish wherever they stand.
      {"a\t<Na\nme>\r\nb", "aphotob"},
      // Arguments keep their case, blanks and empty fields; quoted fields may hold ":".
      {"<Echo:A b::>", "[A b][][]"},
      {"<Echo:\"x:Y\":\"say \"\"hi\"\"\">", "[x-Y][say -hi-]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.expected) << c.text;
  // One check after the loop is enough to show that unknown tags, stray brackets and an unreadable
  // date are not errors.
  EXPECT_EQ(item_.ErrorCode(), kStatusOK);
  // Start 3 plus index 41 is 44, and the same "3" is the width, hence "044".
  EXPECT_EQ(Run("<Inc Nr:3>", 41), "044");
}

// The failed tag stays in the text as prepared, with its name lowered and its argument's case
// kept, while the tags around it are still replaced.
TEST_F(TagParserTest, HandlerErrorLeavesOnlyThatTag) {
  EXPECT_EQ(Run("<Name>.<Fail:X>.<Ext>"), "photo.<fail:X>.JPG");
  EXPECT_EQ(item_.ErrorCode(), kStatusInvalidTag);

  // Without this reset the status left by the first text would satisfy the second check as well.
  item_.SetErrorCode(kStatusOK);
  EXPECT_EQ(Run("<Inc Nr:one><Inc Nr:2>"), "<inc nr:one>02");
  EXPECT_EQ(item_.ErrorCode(), kStatusInvalidTag);
}

// Only the number of "<" and ">" has to match, not their order, so "a>b<" passes with one of each.
TEST(TagParser, ValidateCountsBrackets) {
  struct Case {
    const char* text;
    int status;
  };
  const Case cases[] = {
      {"", kStatusOK},        {"<name>", kStatusOK},         {"a>b<", kStatusOK},
      {"<a>>", kStatusInvalidTag}, {"<<a>", kStatusInvalidTag}, {"x<y", kStatusInvalidTag},
  };
  for (const Case& c : cases) EXPECT_EQ(TTagParser::ValidateTags(c.text), c.status) << c.text;
}

TEST(TagParser, SplitTagArgs) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {":", {"", ""}},
      {"a::b", {"a", "", "b"}},
      {"a:", {"a", ""}},
      {" a : b ", {" a ", " b "}},
      {"\"a:b\":c", {"a:b", "c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"\"", {""}},
      {"\"open:end", {"open:end"}},
      // Text right after a closing quote starts a field of its own.
      {"\"a\"b:c", {"a", "b", "c"}},
  };
  // Filled beforehand to show that splitting replaces the old content; the first case expects an
  // empty list, whereas ":" gives two empty fields.
  TTagArgs args{"left", "over", "from", "before", "and", "more"};
  for (const Case& c : cases) {
    TTagParser::SplitTagArgs(c.text, args);
    EXPECT_EQ(args, c.args) << c.text;
  }
}

TEST(TagParser, AddTagRegistersAliasAndRefusesDuplicates) {
  TBatchRunContext context;
  TTagParser parser(context, false);
  const TTagHandler handler = [](std::string& r, const TTagArgs&, int, TRenInfo&) { r = "v"; };
  parser.AddTag("num files", handler, true, true);
  parser.AddTag("img subsec", handler, false, false);
  parser.AddTag("plain", handler, true, false);
  ASSERT_NE(parser.FindTag("numfiles"), nullptr);
  EXPECT_TRUE(parser.FindTag("numfiles")->ZeroPad);
  EXPECT_EQ(parser.FindTag("imgsubsec"), nullptr);
  // "numfiles" is already taken by the blank-free alias of "num files", so an alias collides like
  // a full name.
  EXPECT_THROW(parser.AddTag("numfiles", handler, false, false), Exception);
}

TEST(TagParser, PreparationWithoutRandomSideEffects) {
  TBatchRunContext context;
  TTagParser parser(context, false);
  parser.RandomValues.insert("0000000042");
  // Comparing two generators compares their whole state, so even one draw or a reseeding would be
  // noticed.
  const std::mt19937 before = parser.RandomGenerator;
  EXPECT_EQ(TTagParser::PrepareTagText("a<RAND:1:4>\n"), "a<rand:1:4>");
  EXPECT_EQ(parser.RandomValues.size(), 1u);
  EXPECT_EQ(parser.RandomGenerator, before);
  // An empty text reseeds nothing but still forgets the values given out.
  EXPECT_EQ(parser.PrepareTags(""), "");
  EXPECT_TRUE(parser.RandomValues.empty());
  EXPECT_EQ(parser.RandomGenerator, before);
}

// Each illegal character is swapped for the whole replacement, so an empty one deletes it and "--"
// lengthens the text. Blanks and multi-byte letters pass unchanged.
TEST(TagParser, ReplaceIllegalChars) {
  const std::string value = "a<b>c:d\"e/f\\g|h*i?j";
  struct Case {
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"_", "a_b_c_d_e_f_g_h_i_j"},
      {"", "abcdefghij"},
      {"--", "a--b--c--d--e--f--g--h--i--j"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TTagParser::ReplaceIllegalChars(value, c.replacement), c.expected) << c.replacement;
  EXPECT_EQ(TTagParser::ReplaceIllegalChars("naïve ok", "-"), "naïve ok");
}

// A width is either one digit or a run of at most ten zeros, whose length counts: "000" pads 7 to
// "007". Other arguments leave the value alone, and a longer value is never cut.
TEST(TagParser, ZeroPadArg) {
  struct Case {
    const char* value;
    const char* arg;
    const char* expected;
  };
  const Case cases[] = {
      {"7", "3", "007"},  {"7", "000", "007"},         {"7", "10", "7"},          {"7", "00000000000", "7"},
      {"7", "0", "7"},    {"7", "0000000000", "0000000007"}, {"12345", "3", "12345"}, {"7", "", "7"},
      {"7", "x", "7"},    {"ab", "4", "00ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZeroPadArg(c.value, c.arg), c.expected) << c.value << " by " << c.arg;
}

// Each term needs its own sign, so in "+3d2h" the "2h" is ignored. A number without a unit takes
// the default unit or, if that is 0, does nothing. Adding a month to 31 January stops at 29
// February.
TEST(TagParser, DateOffsetsAndFormats) {
  const TDateTime base = EncodeDateTime(2024, 1, 31, 10, 0, 0, 0);
  struct Case {
    const char* offset;
    char defaultUnit;
    TDateTime expected;
  };
  const Case cases[] = {
      {"+3d-2h", 0, EncodeDateTime(2024, 2, 3, 8, 0, 0, 0)},
      {"+3d2h", 0, EncodeDateTime(2024, 2, 3, 10, 0, 0, 0)},
      {"+1m", 0, EncodeDateTime(2024, 2, 29, 10, 0, 0, 0)},
      {"-1y+30n-15s", 0, EncodeDateTime(2023, 1, 31, 10, 29, 45, 0)},
      {"+2", 'h', EncodeDateTime(2024, 1, 31, 12, 0, 0, 0)},
      {"+2", 0, base},
      {"5d", 0, base},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateOffset(base, c.offset, c.defaultUnit), c.expected) << c.offset;
  EXPECT_THROW(ParseDateOffset(base, "+999999999999999999999999d", 0), EConvertError);

  // The format comes first and the offset second. In the lone "+1d" below, "+1" is literal text
  // and "d" prints the day 31, giving "+131".
  EXPECT_EQ(FormatDateTimeArg(base, {"yyyy-mm-dd", "+1d"}, "x"), "2024-02-01");
  // A lone offset is a format, not an offset.
  EXPECT_EQ(FormatDateTimeArg(base, {"+1d"}, "yyyy"), "+131");
  // An empty format falls back to the default, and the offset still applies.
  EXPECT_EQ(FormatDateTimeArg(base, {"", "+1y"}, "yyyy"), "2025");
  EXPECT_EQ(FormatDateTimeArg(base, {"yyyy", "1y"}, "x"), "2024");
  EXPECT_EQ(FormatDateTimeArg(0, {"yyyy"}, "yyyy"), "");
}

}  // namespace
}  // namespace qorv
