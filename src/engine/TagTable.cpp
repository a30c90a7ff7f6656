// The tags every parser knows, by family, each row with the lines the tag picker shows of it. Names are lower
// case; a name marked with an alias is also known without its blanks ("incnr"). Tags that share a handler differ
// only in name.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Dates.h"
#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/TagArgs.h"
#include "engine/TagCatalog.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

// The order of the enumerators is fixed by kDefaultUnits in FormatDatePart, which is indexed with
// their integer values. A new part needs its unit at the same place in that array and a case of
// its own in the switch.
enum class TDatePart { Hour, Minute, Second, Year, Month, Day, Unix };

using TDateSource = TDateTime (*)(const TBatchRunContext&, const TRenInfo&);

// A missing date (not above 0) gives "". Offsets in the arguments shift the date first, in the part's own unit
// unless they name one.
std::string FormatDatePart(TDateTime source, TDatePart part, const TTagArgs& args) {
  // The test comes before any offset is applied, so a missing date stays empty instead of turning
  // into a date made of the offset alone. The date sources below rely on this when they return 0
  // for "no date".
  if (!(source > 0)) return {};
  static constexpr char kDefaultUnits[] = {'h', 'n', 's', 'y', 'm', 'd', 's'};
  // Minutes use 'n' because 'm' stands for months: TDatePart::Minute is 1 and picks 'n',
  // TDatePart::Month is 4 and picks 'm'. A Unix timestamp is shifted in seconds.
  const TDateTime dateTime = ApplyDateOffsets(source, args, kDefaultUnits[static_cast<int>(part)]);
  int year, month, day, hour, minute, second, msec;
  // Decoding follows the shift, so an offset carries over into the other fields: two hours added
  // to 23:30 make the hour 1 and also move the day on by one.
  DecodeDateTime(dateTime, year, month, day, hour, minute, second, msec);
  switch (part) {
    case TDatePart::Hour: return FormatTimePartArg(hour, args);
    case TDatePart::Minute: return FormatTimePartArg(minute, args);
    case TDatePart::Second: return FormatTimePartArg(second, args);
    case TDatePart::Year: return FormatYearArg(year, args);
    case TDatePart::Month: return FormatMonthArg(month, args);
    case TDatePart::Day: return FormatDayArg(dateTime, args);
    case TDatePart::Unix: {
      // Whole milliseconds first, then the seconds they make.
      const double milliseconds = std::round(DateTimeToUnix(dateTime) * 1000);
      // Rounding to milliseconds first removes the tiny error a fractional date brings: 99.9999999
      // seconds become 100000 ms and give 100, where flooring at once would give 99. A real
      // fraction is still dropped, as 99.9994 gives 99999 ms and so 99. Floor, unlike a plain
      // cast, also rounds down before 1970: -500 ms give -1, not 0.
      return fmt::format("{}", static_cast<long long>(std::floor(milliseconds / 1000)));
    }
  }
  // Each enumerator returns from the switch, so this is reached only with a value outside the
  // enum; it gives every path a return value.
  return {};
}

// Builds the handler for one part of one date. The handler holds the context by reference, so the
// context must outlive it, while source and part are copied. The source is called on each run, so
// a date changed on the item after registration is picked up.
TTagHandler DatePartHandler(const TBatchRunContext& context, TDateSource source, TDatePart part) {
  return [&context, source, part](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    result = FormatDatePart(source(context, item), part, args);
  };
}

// Like DatePartHandler, but for a whole date in a format. Only the pointer to defaultFormat is
// kept, so it must point to text that lives as long as the handler; the callers here pass string
// literals. A missing date is not filtered here but handed on to FormatDateTimeArg.
TTagHandler DateTimeHandler(const TBatchRunContext& context, TDateSource source, const char* defaultFormat) {
  return [&context, source, defaultFormat](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    result = FormatDateTimeArg(source(context, item), args, defaultFormat);
  };
}

// The item's metadata date Key, formatted.
TTagHandler MetaDateHandler(const char* key, const char* defaultFormat) {
  // Both pointers are stored without copying their text, so key and defaultFormat must outlive the
  // handler, as the literals passed below do.
  return [key, defaultFormat](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    const std::string value = item.GetMetaValue(key);
    // A missing value is caught before parsing. The result is assigned in both cases, so nothing
    // from an earlier tag can remain in it.
    result = value.empty() ? std::string() : FormatDateTimeArg(ParseMetaDateTime(value), args, defaultFormat);
  };
}

// The start time is read when the tag runs, not when it is registered, so a parser set up before
// the batch begins still sees the right moment.
TDateTime BatchStart(const TBatchRunContext& context, const TRenInfo&) {
  return context.BatchRunState().BatchStartTime;
}
TDateTime Created(const TBatchRunContext&, const TRenInfo& item) { return item.NewCreatedDate; }
TDateTime Modified(const TBatchRunContext&, const TRenInfo& item) { return item.NewModifiedDate; }
// Folders have no modified-time parts.
TDateTime FileModified(const TBatchRunContext&, const TRenInfo& item) {
  // The 0 makes FormatDatePart return an empty text. Only the hour to day tags use this source;
  // the whole date, the time and the timestamp go through Modified, so a folder still has those.
  return item.isFile() ? item.NewModifiedDate : 0;
}
TDateTime Media(const TBatchRunContext&, const TRenInfo& item) { return item.Media().MediaDate; }
TDateTime MediaPart(const TBatchRunContext&, const TRenInfo& item) {
  const TDateTime date = item.Media().MediaDate;
  // For the single parts a media date below 1.0 counts as missing: 0.5 becomes 0, and
  // FormatDatePart then returns an empty text. The whole date and time tags use Media, which
  // passes such a value on unchanged.
  return date < 1.0 ? 0 : date;
}

// Reads the file once per item and argument set.
TTagHandler CachedFileHandler(TTextCache TRenInfoExtra::*cache,
                              std::string (*read)(const TRenInfo&, const TTagArgs&)) {
  // The member pointer picks which slot of the item's extra data holds the text. File content and
  // file line have a slot each, so they do not push each other out. A slot holds one entry only:
  // two tags of the same kind with different arguments in one name replace each other's text and
  // read the file each time.
  return [cache, read](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    std::string key;
    // The line break after each argument keeps different lists apart: "1" and "2" give "1\n2\n",
    // while a single "12" gives "12\n". Joined without it, both would be "12" and share one cached
    // text.
    for (const std::string& arg : args) key.append(arg).push_back('\n');
    TTextCache& entry = item.Extra().*cache;
    if (entry.Key != key) {
      // The value is stored before the key. If the read throws, the old key stays in place, so the
      // next run with these arguments reads again instead of taking the old text for theirs.
      entry.Value = read(item, args);
      entry.Key = std::move(key);
    }
    result = entry.Value;
  };
}

// The metadata value "duration" in seconds split into hours, minutes and seconds. Animations give fractions
// ("0.96"), rounded half to even; a value outside the int range counts as none.
struct TDuration {
  long long Hours = 0, Minutes = 0, Seconds = 0;
  explicit TDuration(const TRenInfo& item) {
    double value = 0;
    // The outcome of the parse is ignored, so value starts at 0 to stand for no duration in case
    // the parse leaves it untouched.
    TryStrToFloat(item.GetMetaValue("duration"), value);
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 0.96 gives 1. Where
    // the rounding yields no number, 0 is used.
    long long seconds = RoundHalfEven(value).value_or(0);
    // The limit also keeps the multiplication below from overflowing: the largest value let
    // through, 2147483647, makes about 2.1e12 milliseconds, far inside long long.
    if (seconds < std::numeric_limits<int>::min() || seconds > std::numeric_limits<int>::max()) seconds = 0;
    // SplitDuration takes milliseconds, hence the factor 1000: 3725 seconds go in as 3725000 and
    // come out as 1 hour, 2 minutes and 5 seconds.
    SplitDuration(seconds * 1000, Hours, Minutes, Seconds);
  }
};

// The member pointer selects Hours, Minutes or Seconds, so one factory serves all three tags. Each
// run builds a new TDuration from the item's metadata; nothing is kept between runs.
TTagHandler DurationPartHandler(long long TDuration::*part) {
  return [part](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    result = FormatTimePartArg(TDuration(item).*part, args);
  };
}

// Marks an item without GPS data (while nothing else went wrong), then takes the value all the same.
template <typename Value>
TTagHandler GpsHandler(Value value) {
  return [value](std::string& result, const TTagArgs&, int, TRenInfo& item) {
    // Only an item that is still OK gets the status, so an earlier error is not overwritten, and a
    // second GPS tag on the same item changes nothing more.
    if (!item.Media().GpsExists && item.ErrorCode() == kStatusOK) item.SetErrorCode(kStatusNoGps);
    result = value(item);
  };
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike the half-to-even rounding in
// TDuration.
std::string Rounded(double value) { return fmt::format("{}", std::llround(value)); }
// Always "." as the decimal separator, like the parser's FormatSettings.
std::string TwoDecimals(double value) { return fmt::format("{:.2f}", value); }

// "<Rand:Min:Max>": a whole number from Min up to but not including Max that no Rand tag gave since the last
// preparation, while one is left to find; written with as many digits as Max has.
std::string RandomNumber(TTagParser& parser, const TTagArgs& args) {
  // An argument that is missing or left blank takes its default, so "<Rand::50>" starts at 0. The
  // check comes first because args[0] may be read only when that argument exists.
  const std::int64_t min = TagArg(args, 0).empty() ? 0 : StrToInt64(args[0]);
  // Without Max the draw covers 0 to 2147483646, and the result is ten digits wide.
  const std::int64_t max = TagArg(args, 1).empty() ? 2147483647 : StrToInt64(args[1]);
  std::int64_t candidate = min;
  // With equal bounds the upper limit of the draw would lie below the lower one, which
  // uniform_int_distribution does not allow. The candidate then simply stays at min.
  if (min != max) {
    // The distribution includes both its ends, hence the -1. Ordering the two bounds keeps the
    // lower limit from exceeding the upper one when the arguments come in reverse.
    std::uniform_int_distribution<std::int64_t> draw(std::min(min, max), std::max(min, max) - 1);
    candidate = draw(parser.RandomGenerator);
  }
  std::string text = fmt::format("{}", candidate);
  // Bounds the search. With three numbers taken, tries is 4 and the loop makes at most three
  // steps, so up to four candidates are looked at, and if those differ one of them must be free.
  // When all the numbers are used up, the loop still ends and a number is given again.
  const std::size_t tries = parser.RandomValues.size() + 1;
  for (std::size_t tried = 1; tried < tries && parser.RandomValues.contains(text); ++tried) {
    candidate = candidate >= max ? min : candidate + 1;
    text = fmt::format("{}", candidate);
  }
  // The set belongs to the parser, so all its Rand tags share it, whatever their ranges. It keeps
  // the number without leading zeros; otherwise 7 from a range up to 10 and 7 from a range up to
  // 100 would count as different.
  parser.RandomValues.insert(std::move(text));
  // The padding follows Max, not the drawn number: with a Max of 100, 7 is written "007", so names
  // of one batch line up.
  return FormatNumberWidth(candidate, DigitCount(max));
}

// Letters "a" to "y".
std::string RandomLetters(TTagParser& parser, const TTagArgs& args) {
  int length = IntArg(args, 0, 8);
  // A negative count must be gone before the cast to size_t below, where it would become an
  // enormous length. Zero is kept and gives an empty text.
  if (length < 0) length = 8;
  // A longer text can never stand in a name (255 bytes), and a huge count would stall the preview.
  length = std::min(length, 255);
  // Both ends are included here, so the draw gives 0 to 24, with 0 for "a" and 24 for "y".
  std::uniform_int_distribution<int> draw(0, 'y' - 'a');
  std::string result(static_cast<std::size_t>(length), 'a');
  // RandomNumber draws from the same generator, so the order in which the tags run decides which
  // values each one gets.
  for (char& c : result) c = static_cast<char>('a' + draw(parser.RandomGenerator));
  return result;
}

// The picker's help texts.
#define QORV_TAG_TEXT(id, text) const TResourceString rsTag##id("inserttagu.tagdescription" #id, text)
// Each line defines a constant named after its id: incnr becomes rsTagincnr with the resource key
// "inserttagu.tagdescriptionincnr". The picker lines below store the addresses of these constants,
// so they must live as long as the program, which namespace scope gives them.
QORV_TAG_TEXT(incnr, "Incrementing number");
QORV_TAG_TEXT(incnrdir, "Incrementing number per folder");
QORV_TAG_TEXT(incalpha, "Incrementing letter");
QORV_TAG_TEXT(name, "File name without extension");
QORV_TAG_TEXT(ext, "File extension without the dot");
QORV_TAG_TEXT(foldername, "Folder name");
QORV_TAG_TEXT(numfiles, "Total number of files in the folder");
QORV_TAG_TEXT(numdirs, "Total number of folders in the folder");
QORV_TAG_TEXT(numitems, "Total number of files in the list");
QORV_TAG_TEXT(word, "Indexed word of the filename");
QORV_TAG_TEXT(exiftool, "Value from ExifTool");
QORV_TAG_TEXT(substr, "Substring");
QORV_TAG_TEXT(rsubstr, "Substring - right");
QORV_TAG_TEXT(csv, "From imported CSV file");
QORV_TAG_TEXT(rand, "Random number");
QORV_TAG_TEXT(randstr, "Random string");
QORV_TAG_TEXT(inchex, "Incrementing hex numbers");
QORV_TAG_TEXT(incroman, "Incrementing roman numerals");
QORV_TAG_TEXT(decnr, "Decrementing number");
QORV_TAG_TEXT(filecontent, "A string from the file");
QORV_TAG_TEXT(fileline, "A line from the file");
QORV_TAG_TEXT(durationhour, "Video play time (Hour)");
QORV_TAG_TEXT(durationmin, "Video play time (Minutes)");
QORV_TAG_TEXT(durationsec, "Video play time (Seconds)");
QORV_TAG_TEXT(gpscountry, "Country where picture was taken");
QORV_TAG_TEXT(gpscountryshort, "Short version of GPS Country");
QORV_TAG_TEXT(gpscity, "City where picture was taken");
QORV_TAG_TEXT(gpsstate, "State where picture was taken");
QORV_TAG_TEXT(gpsstateshort, "Short version of GPS State");
QORV_TAG_TEXT(gpslat, "Latitude");
QORV_TAG_TEXT(gpslatdeg, "Latitude degrees");
QORV_TAG_TEXT(gpslatmin, "Latitude minutes");
QORV_TAG_TEXT(gpslatsec, "Latitude seconds");
QORV_TAG_TEXT(gpslatdir, "Latitude direction");
QORV_TAG_TEXT(gpslng, "Longitude");
QORV_TAG_TEXT(gpslngdeg, "Longitude degrees");
QORV_TAG_TEXT(gpslngmin, "Longitude minutes");
QORV_TAG_TEXT(gpslngsec, "Longitude seconds");
QORV_TAG_TEXT(gpslngdir, "Longitude direction");
QORV_TAG_TEXT(gpsalt, "Altitude");
#undef QORV_TAG_TEXT

}  // namespace

// Registers every tag with this parser and, if catalogue is not null, also appends one row for
// each add or offer call, in the order of the calls. Many handlers hold this or a reference to the
// context, so the parser must not move or go away while its handlers can still run.
void TTagParser::RegisterTags(std::vector<TTagCatalogueRow>* catalogue) {
  using A = const TTagArgs&;
  // Whether the family being registered reads the items' metadata: a batch whose tags read none can leave
  // every file unopened.
  bool readsMetaData = false;
  // The flag is held by reference, so each call uses the value it has at that moment. A new tag
  // therefore has to stand in the section where the flag fits it, not just beside tags of a
  // similar kind.
  auto add = [this, &readsMetaData, catalogue](std::initializer_list<const char*> names, const TTagHandler& handler,
                                               bool alias, bool zeroPad,
                                               std::initializer_list<TTagPickerLine> lines = {}) {
    // All the names in one call get the same handler and the same flags, so synonyms cannot drift
    // apart.
    for (const char* name : names) AddTag(name, handler, alias, zeroPad, readsMetaData);
    // A tag without picker lines, such as "filetype", still gets a row with its names; it just
    // adds nothing to the picker.
    if (catalogue) catalogue->push_back({{names.begin(), names.end()}, lines});
  };
  // Metadata keys that the picker offers beside the tags.
  auto offer = [catalogue](std::initializer_list<TTagPickerLine> lines) {
    // The row has no names because nothing is registered with the parser here; these lines only
    // reach the picker.
    if (catalogue) catalogue->push_back({{}, lines});
  };
  // These names stand for bare bools in the calls below: the argument after the handler is the
  // alias flag, the next one the zero padding. In a picker line the fields run page, position,
  // shown tag, text to insert, help text, longer hint and gap, so a line that needs only the gap
  // has to fill the ones before it with "" and nullptr.
  constexpr bool kAlias = true, kPad = true, kGap = true;

  // File and folder facts.
  add({"ext"}, [](std::string& r, A, int, TRenInfo& item) { r = ExtractExtNoDot(item.Filename()); }, false, false,
      {{tpDefault, 4, "<Ext>", "", &rsTagext}});
  add({"name"}, [](std::string& r, A, int, TRenInfo& item) { r = item.Name(); }, false, false,
      {{tpDefault, 3, "<Name>", "", &rsTagname}});
  add({"num files"}, [](std::string& r, A args, int, TRenInfo& item) { r = FormatNumberArg(item.FilesInDir, args); },
      kAlias, kPad, {{tpDefault, 6, "<Num Files>", "", &rsTagnumfiles}});
  add({"num dirs"}, [](std::string& r, A args, int, TRenInfo& item) { r = FormatNumberArg(item.DirsInDir, args); },
      kAlias, kPad, {{tpDefault, 7, "<Num Dirs>", "", &rsTagnumdirs}});
  add({"dir name", "folder name"}, [](std::string& r, A args, int, TRenInfo& item) { r = FolderNameArg(item, args); },
      kAlias, false, {{tpDefault, 5, "<FolderName>", "<FolderName:1>", &rsTagfoldername, "<FolderName:Index>"}});
  add({"csv"},
      [](std::string& r, A args, int, TRenInfo& item) { r = item.GetListValue(std::max(IntArgDef(args, 0, 1), 1)); },
      false, false, {{tpAdvanced, 3, "<Csv>", "<Csv:1>", &rsTagcsv, "<Csv:Column>"}});
  // The settings are held by reference, so later changes to the context's settings reach this tag
  // without registering it again.
  add({"word"}, [&settings = context_.Settings](std::string& r, A args, int, TRenInfo& item) {
    r = WordArg(item, args, settings);
  }, false, false, {{tpDefault, 9, "<Word>", "<Word:1>", &rsTagword, "<Word:Index>"}});
  add({"substr"}, [](std::string& r, A args, int, TRenInfo& item) { r = SubstrArg(item, args); }, false, false,
      {{tpAdvanced, 1, "<Substr>", "<Substr:1:1>", &rsTagsubstr, "<Substr:Position:Count:Start>"}});
  add({"rsubstr"}, [](std::string& r, A args, int, TRenInfo& item) { r = RSubstrArg(item, args); }, false, false,
      {{tpAdvanced, 2, "<RSubstr>", "<RSubstr:1:1>", &rsTagrsubstr, "<RSubstr:Position:Count:Start>"}});
  add({"file content"}, CachedFileHandler(&TRenInfoExtra::FileContentCache, FileContentArg), kAlias, false,
      {{tpAdvanced, 9, "<File Content>", "<File Content:0:0>", &rsTagfilecontent,
        "<File Content:Position:Count:Filename>"}});
  add({"file line"}, CachedFileHandler(&TRenInfoExtra::FileLineCache, FileLineArg), kAlias, false,
      {{tpAdvanced, 10, "<File Line>", "<File Line:1>", &rsTagfileline, "<File Line:Line:Filename>"}});
  // The unit number passed to FormatFileSizeArg: 1 for KB up to 4 for TB, while 0 means bytes in
  // the "filesize" tag below. The order of the list that follows therefore matters.
  int unit = 0;
  for (const auto& [name, caption] :
       {std::pair{"filesize kb", "<Filesize KB>"}, std::pair{"filesize mb", "<Filesize MB>"},
        std::pair{"filesize gb", "<Filesize GB>"}, std::pair{"filesize tb", "<Filesize TB>"}}) {
    ++unit;
    // The unit is captured by value because the variable goes on counting and ends with this
    // method; by reference the four tags would not keep their own units. The picker position is
    // unit + 1, so KB lands on 2, after Text on 0 and B on 1.
    add({name}, [unit](std::string& r, A args, int, TRenInfo& item) { r = FormatFileSizeArg(item.Size, unit, args); },
        false, kPad, {{tpFilesize, unit + 1, caption}});
  }
  add({"filesize", "filesize b"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatFileSizeArg(item.Size, 0, args); }, false, kPad,
      {{tpFilesize, 1, "<Filesize B>"}});
  add({"filesize text"}, [](std::string& r, A, int, TRenInfo& item) { r = item.SizeText(); }, false, kPad,
      {{tpFilesize, 0, "<Filesize Text>"}});
  add({"md5"}, [](std::string& r, A, int, TRenInfo& item) { r = item.Md5(); }, false, false,
      {{tpChecksum, 0, "<MD5>"}});
  add({"sha1"}, [](std::string& r, A, int, TRenInfo& item) { r = item.Sha1(); }, false, false,
      {{tpChecksum, 1, "<SHA1>"}});
  add({"mediatype"}, [](std::string& r, A, int, TRenInfo& item) { r = item.MediaType(); }, false, false,
      {{tpDefault, 10, "<MediaType>"}});
  add({"filetype"}, [](std::string& r, A, int, TRenInfo& item) { r = item.FileTypeDescription(); }, false, false);
  // Set before the call because add reads the flag at once. The ExifTool tag is the only one under
  // it until the date tags switch it off again.
  readsMetaData = true;
  add({"exiftool"},
      [](std::string& r, A args, int, TRenInfo& item) {
        // The tag name is lowered before the lookup, so "<ExifTool:ISO>" asks for "iso". Without
        // an argument r is left as the caller passed it.
        if (!args.empty()) r = item.ExifToolValue(AsciiLower(args[0]));
      },
      false, false,
      {{tpAdvanced, 0, "<ExifTool>", "<ExifTool:tagname>", &rsTagexiftool,
        "<ExifTool:Value> ExifTool is an external program with support for additional image and document file "
        "formats"}});

  // The moment the batch began, the same for every item, and the item's (new) created and modified dates.
  readsMetaData = false;
  // One row describes a whole family of nine tags, so the three families cannot differ in anything
  // but the fields below.
  struct TDateTags {
    const char *Date, *Time, *Hour, *Min, *Sec, *Year, *Month, *Day, *Unix;
    // Whole serves the date and time tags, Parts the hour to day tags and UnixSource the
    // timestamp. They are separate because the modified family takes its parts from FileModified,
    // which leaves folders out, but the rest from Modified.
    TDateSource Whole, Parts, UnixSource;
    bool ZeroPad;
    const char* Label;  // after each part's name in the picker: "<Year Created>"
    // Each family fills nine positions, offsets 0 to 8, so the groups begin at 0, 9 and 18. A
    // tenth line in a family would need these starts moved.
    int FirstPosition;  // of the family's group on the picker's page
  };
  const TDateTags dateTags[] = {
      {"date", "time", "hour", "min", "sec", "year", "month", "day", "unixtimestamp", BatchStart, BatchStart,
       BatchStart, kPad, "", 0},
      {"date created", "time created", "hour created", "min created", "sec created", "year created", "month created",
       "day created", "unixtimestamp created", Created, Created, Created, false, " Created", 9},
      {"date modified", "time modified", "hour modified", "min modified", "sec modified", "year modified",
       "month modified", "day modified", "unixtimestamp modified", Modified, FileModified, Modified, kPad,
       " Modified", 18},
  };
  // The handlers copy the function pointers and the pointers to literals out of the row, never a
  // reference to the row itself, so the local table may end with this method.
  for (const TDateTags& tags : dateTags) {
    auto line = [&tags](const char* part, int offset, const char* format = nullptr) {
      // The closing ">" is left off so that a format can still be put in front of it: "<Date
      // Created" becomes "<Date Created>" to show and "<Date Created:yyyy-mm-dd>" to insert.
      const std::string name = std::string("<") + part + tags.Label;
      TTagPickerLine shown{tpTime, tags.FirstPosition + offset, name + ">"};
      if (format) shown.Insert = name + ":" + format + ">";
      // Only the first line of the second and third family gets a gap; the family at position 0
      // already opens the page.
      shown.GapBefore = offset == 0 && tags.FirstPosition > 0;
      return shown;
    };
    add({tags.Date}, DateTimeHandler(context_, tags.Whole, "yyyy-mm-dd"), false, false,
        {line("Date", 0, "yyyy-mm-dd")});
    add({tags.Time}, DateTimeHandler(context_, tags.Whole, "hh-nn-ss"), false, false, {line("Time", 1, "hh-nn-ss")});
    // The offsets give the order in the picker, not the order of these calls: Year, Month and Day
    // take 2 to 4 and stand before Hour, Min and Sec at 5 to 7. TagPickerLines sorts them later.
    add({tags.Hour}, DatePartHandler(context_, tags.Parts, TDatePart::Hour), false, tags.ZeroPad, {line("Hour", 5)});
    add({tags.Min}, DatePartHandler(context_, tags.Parts, TDatePart::Minute), false, tags.ZeroPad, {line("Min", 6)});
    add({tags.Sec}, DatePartHandler(context_, tags.Parts, TDatePart::Second), false, tags.ZeroPad, {line("Sec", 7)});
    add({tags.Year}, DatePartHandler(context_, tags.Parts, TDatePart::Year), false, tags.ZeroPad, {line("Year", 2)});
    add({tags.Month}, DatePartHandler(context_, tags.Parts, TDatePart::Month), false, tags.ZeroPad,
        {line("Month", 3)});
    add({tags.Day}, DatePartHandler(context_, tags.Parts, TDatePart::Day), false, tags.ZeroPad, {line("Day", 4)});
    add({tags.Unix}, DatePartHandler(context_, tags.UnixSource, TDatePart::Unix), false, tags.ZeroPad,
        {line("UnixTimestamp", 8)});
  }

  // Image and video facts.
  readsMetaData = true;
  // One tag can stand on several pages: each line names its own page and position, and both insert
  // the same tag.
  add({"width", "img width", "video width"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatResolutionArg(item.Media().Width, item, args); },
      false, kPad, {{tpImage, 12, "<Width>"}, {tpVideo, 0, "<Width>"}});
  add({"height", "img height", "video height"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatResolutionArg(item.Media().Height, item, args); },
      false, kPad, {{tpImage, 13, "<Height>"}, {tpVideo, 1, "<Height>"}});
  add({"img dpi", "dpi"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatNumberArg(item.Media().DPI, args); }, false, kPad,
      {{tpImage, 11, "<Img DPI>", "", nullptr, "", kGap}});
  // The six single parts of the media date go through MediaPart, which drops dates below 1.0,
  // whereas "video date" and "video time" further down use Media directly.
  add({"img hour", "video date hour"}, DatePartHandler(context_, MediaPart, TDatePart::Hour), false, kPad,
      {{tpImage, 3, "<Img Hour>"}, {tpVideo, 10, "<Video Date Hour>"}});
  add({"img min", "video date min"}, DatePartHandler(context_, MediaPart, TDatePart::Minute), false, kPad,
      {{tpImage, 4, "<Img Min>"}, {tpVideo, 11, "<Video Date Min>"}});
  add({"img sec", "video date sec"}, DatePartHandler(context_, MediaPart, TDatePart::Second), false, kPad,
      {{tpImage, 5, "<Img Sec>"}, {tpVideo, 12, "<Video Date Sec>"}});
  add({"img year", "video date year"}, DatePartHandler(context_, MediaPart, TDatePart::Year), false, kPad,
      {{tpImage, 0, "<Img Year>"}, {tpVideo, 7, "<Video Date Year>"}});
  add({"img month", "video date month"}, DatePartHandler(context_, MediaPart, TDatePart::Month), false, kPad,
      {{tpImage, 1, "<Img Month>"}, {tpVideo, 8, "<Video Date Month>"}});
  add({"img day", "video date day"}, DatePartHandler(context_, MediaPart, TDatePart::Day), false, kPad,
      {{tpImage, 2, "<Img Day>"}, {tpVideo, 9, "<Video Date Day>"}});
  // Two digits are the least it writes, so 5 becomes "05".
  add({"img subsec"},
      [](std::string& r, A, int, TRenInfo& item) { r = FormatNumberWidth(item.Media().Subsecond, 2); }, false, kPad,
      {{tpImage, 6, "<Img SubSec>"}});
  add({"img dateoriginal"}, MetaDateHandler("datetimeoriginal", "yyyy-mm-dd"), false, false,
      {{tpImage, 7, "<Img DateOriginal>", "<Img DateOriginal:yyyy-mm-dd>"}});
  // Reads the same metadata value as the tag above and differs only in its default format. The two
  // "create" tags below form the same kind of pair on "datetimedigitized", not on the file's
  // created date.
  add({"img timeoriginal"}, MetaDateHandler("datetimeoriginal", "hh-nn-ss"), false, false,
      {{tpImage, 9, "<Img TimeOriginal>", "<Img TimeOriginal:hh-nn-ss>"}});
  add({"img datecreate"}, MetaDateHandler("datetimedigitized", "yyyy-mm-dd"), false, false,
      {{tpImage, 8, "<Img DateCreate>", "<Img DateCreate:yyyy-mm-dd>"}});
  add({"img timecreate"}, MetaDateHandler("datetimedigitized", "hh-nn-ss"), false, false,
      {{tpImage, 10, "<Img TimeCreate>", "<Img TimeCreate:hh-nn-ss>"}});
  add({"video date"}, DateTimeHandler(context_, Media, "yyyy-mm-dd"), false, false,
      {{tpVideo, 5, "<Video Date>", "<Video Date:yyyy-mm-dd>", nullptr, "", kGap}});
  add({"video time"}, DateTimeHandler(context_, Media, "hh-nn-ss"), false, false,
      {{tpVideo, 6, "<Video Time>", "<Video Time:hh-nn-ss>"}});

  // Duration, from the metadata value "duration" in seconds.
  add({"video duration", "duration"},
      [](std::string& r, A, int, TRenInfo& item) {
        // One TDuration supplies all three parts, so the metadata value is looked up and parsed
        // once for this tag.
        const TDuration duration(item);
        r = FormatDuration(duration.Hours, duration.Minutes, duration.Seconds);
      },
      false, false, {{tpVideo, 13, "<Duration>", "", nullptr, "", kGap}});
  add({"video hour", "duration hour"}, DurationPartHandler(&TDuration::Hours), false, kPad,
      {{tpVideo, 14, "<Duration Hour>", "", &rsTagdurationhour}});
  add({"video min", "duration min"}, DurationPartHandler(&TDuration::Minutes), false, kPad,
      {{tpVideo, 15, "<Duration Min>", "", &rsTagdurationmin}});
  add({"video sec", "duration sec"}, DurationPartHandler(&TDuration::Seconds), false, kPad,
      {{tpVideo, 16, "<Duration Sec>", "", &rsTagdurationsec}});

  // Audio facts.
  add({"id3 year", "audio year"},
      [](std::string& r, A args, int, TRenInfo& item) {
        // The year is stored as text; text that is not a whole number becomes 0 before it reaches
        // FormatYearArg.
        r = FormatYearArg(StrToIntDef(item.Media().id3Year, 0), args);
      },
      false, kPad, {{tpAudio, 4, "<Audio Year>"}});
  // This tag and the three after it have no picker lines of their own. The audio page shows
  // "<Track>", "<TrackCount>", "<Disc>" and "<DiscCount>" through the offer call near the end.
  add({"id3 track", "audio track"},
      [this](std::string& r, A args, int, TRenInfo& item) {
        r = FormatCounterArg(context_, item.Media().Track, args, item.Media().TrackCount);
      },
      false, kPad);
  add({"id3 trackcount", "audio trackcount"},
      [](std::string& r, A, int, TRenInfo& item) { r = fmt::format("{}", item.Media().TrackCount); }, false, kPad);
  add({"id3 disc", "audio disc"},
      [this](std::string& r, A args, int, TRenInfo& item) {
        r = FormatCounterArg(context_, item.Media().Disc, args, item.Media().DiscCount);
      },
      false, kPad);
  add({"id3 disccount", "audio disccount"},
      [](std::string& r, A, int, TRenInfo& item) { r = fmt::format("{}", item.Media().DiscCount); }, false, kPad);

  // GPS facts.
  add({"gps lat"}, GpsHandler([](TRenInfo& item) { return item.LatitudeStr(); }), false, kPad,
      {{tpGPS, 5, "<GPS Lat>", "", &rsTaggpslat, "", kGap}});
  // Degrees and minutes are written as whole numbers and seconds with two decimals; the longitude
  // tags below follow the same pattern.
  add({"gps lat deg"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLatitudeDegrees); }),
      false, kPad, {{tpGPS, 6, "<GPS Lat Deg>", "", &rsTaggpslatdeg}});
  add({"gps lat min"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLatitudeMinutes); }),
      false, kPad, {{tpGPS, 7, "<GPS Lat Min>", "", &rsTaggpslatmin}});
  add({"gps lat sec"}, GpsHandler([](TRenInfo& item) { return TwoDecimals(item.Media().GpsLatitudeSeconds); }),
      false, kPad, {{tpGPS, 8, "<GPS Lat Sec>", "", &rsTaggpslatsec}});
  add({"gps lat dir"}, GpsHandler([](TRenInfo& item) { return item.Media().GpsLatitudeDirection; }), false, false,
      {{tpGPS, 9, "<GPS Lat Dir>", "", &rsTaggpslatdir}});
  add({"gps lng"}, GpsHandler([](TRenInfo& item) { return item.LongitudeStr(); }), false, false,
      {{tpGPS, 10, "<GPS Lng>", "", &rsTaggpslng, "", kGap}});
  add({"gps lng deg"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLongitudeDegrees); }),
      false, kPad, {{tpGPS, 11, "<GPS Lng Deg>", "", &rsTaggpslngdeg}});
  add({"gps lng min"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLongitudeMinutes); }),
      false, kPad, {{tpGPS, 12, "<GPS Lng Min>", "", &rsTaggpslngmin}});
  add({"gps lng sec"}, GpsHandler([](TRenInfo& item) { return TwoDecimals(item.Media().GpsLongitudeSeconds); }),
      false, kPad, {{tpGPS, 13, "<GPS Lng Sec>", "", &rsTaggpslngsec}});
  add({"gps lng dir"}, GpsHandler([](TRenInfo& item) { return item.Media().GpsLongitudeDirection; }), false, false,
      {{tpGPS, 14, "<GPS Lng Dir>", "", &rsTaggpslngdir}});
  add({"gps alt"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsAltitude); }), false, false,
      {{tpGPS, 15, "<GPS Alt>", "", &rsTaggpsalt, "", kGap}});
  // The place names stand at the top of the page, at positions 0 to 4, although they are
  // registered last. Here too the position counts, not the order of the calls.
  add({"gps city"}, GpsHandler([](TRenInfo& item) { return item.GpsCity(); }), false, false,
      {{tpGPS, 2, "<GPS City>", "", &rsTaggpscity}});
  add({"gps state"}, GpsHandler([](TRenInfo& item) { return item.GpsState(); }), false, false,
      {{tpGPS, 3, "<GPS State>", "", &rsTaggpsstate}});
  add({"gps state short"}, GpsHandler([](TRenInfo& item) { return item.GpsStateShort(); }), false, false,
      {{tpGPS, 4, "<GPS State Short>", "", &rsTaggpsstateshort}});
  add({"gps country"}, GpsHandler([](TRenInfo& item) { return item.GpsCountry(); }), false, false,
      {{tpGPS, 0, "<GPS Country>", "", &rsTaggpscountry}});
  add({"gps country short"}, GpsHandler([](TRenInfo& item) { return item.GpsCountryShort(); }), false, false,
      {{tpGPS, 1, "<GPS Country Short>", "", &rsTaggpscountryshort}});

  // Counters and random values.
  readsMetaData = false;
  add({"num items"},
      [this](std::string& r, A args, int, TRenInfo&) {
        r = FormatNumberArg(context_.BatchRunState().BatchItemCount, args);
      },
      kAlias, kPad, {{tpDefault, 8, "<Num Items>", "", &rsTagnumitems}});
  // The number is worked out from the index handed to the handler; no counter is advanced here.
  // The decrementing, letter, hex and roman tags work the same way.
  add({"inc nr"}, [this](std::string& r, A args, int index, TRenInfo&) { r = IncNrArg(context_, index, args); },
      kAlias, kPad, {{tpDefault, 0, "<Inc Nr>", "<Inc Nr:1>", &rsTagincnr, "<Inc Nr:Start:Step>"}});
  add({"dec nr"}, [this](std::string& r, A args, int index, TRenInfo&) { r = DecNrArg(context_, index, args); },
      kAlias, kPad, {{tpAdvanced, 8, "<Dec Nr>", "<Dec Nr:1>", &rsTagdecnr}});
  add({"inc alpha"},
      [this](std::string& r, A args, int index, TRenInfo&) { r = IncAlphaArg(context_, index, args); }, kAlias,
      false, {{tpDefault, 2, "<Inc Alpha>", "<Inc Alpha:A>", &rsTagincalpha, "<Inc Alpha:Start:Step>"}});
  add({"inc hex"}, [this](std::string& r, A args, int index, TRenInfo&) { r = IncHexArg(context_, index, args); },
      kAlias, false, {{tpAdvanced, 6, "<Inc Hex>", "<Inc Hex:1>", &rsTaginchex, "<Inc Hex:Start:Step>"}});
  add({"inc roman"},
      [this](std::string& r, A args, int index, TRenInfo&) { r = IncRomanArg(context_, index, args); }, kAlias,
      false, {{tpAdvanced, 7, "<Inc Roman>", "<Inc Roman:1>", &rsTagincroman, "<Inc Roman:Start:Step>"}});
  // The parser itself is passed because it holds both the generator and the set of numbers already
  // given. Each run draws anew, so running the tag twice for one item does not repeat the first
  // result.
  add({"rand"}, [this](std::string& r, A args, int, TRenInfo&) { r = RandomNumber(*this, args); }, false, kPad,
      {{tpAdvanced, 4, "<Rand>", "", &rsTagrand, "<Rand:Min:Max>"}});
  add({"rand str"}, [this](std::string& r, A args, int, TRenInfo&) { r = RandomLetters(*this, args); }, kAlias,
      false, {{tpAdvanced, 5, "<Rand Str>", "<Rand Str:8>", &rsTagrandstr, "<Rand Str:Min:Max>"}});
  // The item is passed instead of the index, since this count runs per folder and the position in
  // the whole list does not tell it.
  add({"inc nrdir"}, [this](std::string& r, A args, int, TRenInfo& item) { r = IncNrDirArg(context_, item, args); },
      kAlias, false, {{tpDefault, 1, "<Inc NrDir>", "<Inc NrDir:1>", &rsTagincnrdir, "<Inc NrDir:Start:Step>"}});

  // Metadata keys the picker lists with the tags of their page.
  offer({{tpImage, 14, "<Author>", "", nullptr, "", kGap}, {tpImage, 15, "<Copyright>"}, {tpImage, 16, "<Subject>"},
         {tpImage, 17, "<Title>"}});
  // These lines fill positions 2 to 4, which the tags above leave free on the video page between
  // "<Height>" and "<Video Date>".
  offer({{tpVideo, 2, "<FrameRate>"}, {tpVideo, 3, "<Title>"}, {tpVideo, 4, "<Genre>"}});
  offer({{tpDoc, 0, "<Pages>"}, {tpDoc, 1, "<Creator>"}, {tpDoc, 2, "<Title>"}});
  // Position 4 is skipped because "<Audio Year>", registered above with a handler, already stands
  // there.
  offer({{tpAudio, 0, "<Album>"}, {tpAudio, 1, "<Artist>"}, {tpAudio, 2, "<Genre>"}, {tpAudio, 3, "<Title>"},
         {tpAudio, 5, "<Track>"}, {tpAudio, 6, "<TrackCount>"}, {tpAudio, 7, "<Disc>"}, {tpAudio, 8, "<DiscCount>"}});
  offer({{tpExe, 0, "<Exe Product>"}, {tpExe, 1, "<Exe Version>"}, {tpExe, 2, "<Exe VersionMajor>"},
         {tpExe, 3, "<Exe VersionMinor>"}, {tpExe, 4, "<Exe FileVersion>"}, {tpExe, 5, "<Exe Company>"},
         {tpExe, 6, "<Exe Description>"}});
}

// The table is built on the first call and kept until the program ends, so callers may hold on to
// the reference. Initialising a local static is thread-safe in C++, so two first calls at once
// still build it only once.
const std::vector<TTagCatalogueRow>& TagCatalogue() {
  static const std::vector<TTagCatalogueRow> rows = [] {
    // A parser of its own: the table's handlers are never run here.
    TBatchRunContext context{TRunSettings{}};
    // Parser and context end with this lambda, and the parser goes first because it was declared
    // last. The rows may outlive them because they carry only names and picker lines, whose help
    // texts are the constants at namespace scope; a row must not point into the parser or the
    // context.
    TTagParser parser(context, false);
    std::vector<TTagCatalogueRow> table;
    parser.RegisterTags(&table);
    return table;
  }();
  return rows;
}

// Gathers the lines of all the catalogue's rows into one list in display order. Like TagCatalogue
// it is built once, on the first call, and builds the catalogue first if that has not happened
// yet.
const std::vector<TTagPickerLine>& TagPickerLines() {
  static const std::vector<TTagPickerLine> lines = [] {
    std::vector<TTagPickerLine> all;
    for (const TTagCatalogueRow& row : TagCatalogue()) all.insert(all.end(), row.Lines.begin(), row.Lines.end());
    std::sort(all.begin(), all.end(), [](const TTagPickerLine& a, const TTagPickerLine& b) {
      // Pages come in the order of their enum values, and positions count within a page. std::sort
      // does not keep the order of equal elements, so two lines with the same page and position
      // could come out either way round; a new line needs a position not yet used on its page.
      return std::pair(a.Page, a.Position) < std::pair(b.Page, b.Position);
    });
    return all;
  }();
  return lines;
}

}  // namespace qorv
