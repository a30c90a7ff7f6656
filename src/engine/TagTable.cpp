// The tags every parser knows, by family. Names are lower case; a name marked with an alias is also known
// without its blanks ("incnr"). Tags that share a handler differ only in name.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>

#include "core/BatchList.h"
#include "core/RenInfo.h"
#include "core/StatusCodes.h"
#include "core/Stuff_Dates.h"
#include "core/Stuff_Numbers.h"
#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/TagArgs.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

enum class TDatePart { Hour, Minute, Second, Year, Month, Day, Unix };

using TDateSource = TDateTime (*)(const TBatchRunContext&, const TRenInfo&);

// A missing date (not above 0) gives "". Offsets in the arguments shift the date first, in the part's own unit
// unless they name one.
std::string FormatDatePart(TDateTime source, TDatePart part, const TTagArgs& args) {
  if (!(source > 0)) return {};
  static constexpr char kDefaultUnits[] = {'h', 'n', 's', 'y', 'm', 'd', 's'};
  const TDateTime dateTime = ApplyDateOffsets(source, args, kDefaultUnits[static_cast<int>(part)]);
  int year, month, day, hour, minute, second, msec;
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
      return fmt::format("{}", static_cast<long long>(std::floor(milliseconds / 1000)));
    }
  }
  return {};
}

TTagHandler DatePartHandler(const TBatchRunContext& context, TDateSource source, TDatePart part) {
  return [&context, source, part](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    result = FormatDatePart(source(context, item), part, args);
  };
}

TTagHandler DateTimeHandler(const TBatchRunContext& context, TDateSource source, const char* defaultFormat) {
  return [&context, source, defaultFormat](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    result = FormatDateTimeArg(source(context, item), args, defaultFormat);
  };
}

// The item's metadata date Key, formatted.
TTagHandler MetaDateHandler(const char* key, const char* defaultFormat) {
  return [key, defaultFormat](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    const std::string value = item.GetMetaValue(key);
    result = value.empty() ? std::string() : FormatDateTimeArg(ParseMetaDateTime(value), args, defaultFormat);
  };
}

TDateTime BatchStart(const TBatchRunContext& context, const TRenInfo&) {
  return context.BatchRunState().BatchStartTime;
}
TDateTime Created(const TBatchRunContext&, const TRenInfo& item) { return item.NewCreatedDate; }
TDateTime Modified(const TBatchRunContext&, const TRenInfo& item) { return item.NewModifiedDate; }
// Folders have no modified-time parts.
TDateTime FileModified(const TBatchRunContext&, const TRenInfo& item) {
  return item.isFile() ? item.NewModifiedDate : 0;
}
TDateTime Media(const TBatchRunContext&, const TRenInfo& item) { return item.Media().MediaDate; }
TDateTime MediaPart(const TBatchRunContext&, const TRenInfo& item) {
  const TDateTime date = item.Media().MediaDate;
  return date < 1.0 ? 0 : date;
}

// Reads the file once per item and argument set.
TTagHandler CachedFileHandler(TTextCache TRenInfoExtra::*cache,
                              std::string (*read)(const TRenInfo&, const TTagArgs&)) {
  return [cache, read](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    std::string key;
    for (const std::string& arg : args) key.append(arg).push_back('\n');
    TTextCache& entry = item.Extra().*cache;
    if (entry.Key != key) {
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
    TryStrToFloat(item.GetMetaValue("duration"), value);
    long long seconds = RoundHalfEven(value).value_or(0);
    if (seconds < std::numeric_limits<int>::min() || seconds > std::numeric_limits<int>::max()) seconds = 0;
    SplitDuration(seconds * 1000, Hours, Minutes, Seconds);
  }
};

TTagHandler DurationPartHandler(long long TDuration::*part) {
  return [part](std::string& result, const TTagArgs& args, int, TRenInfo& item) {
    result = FormatTimePartArg(TDuration(item).*part, args);
  };
}

// Marks an item without GPS data (while nothing else went wrong), then takes the value all the same.
template <typename Value>
TTagHandler GpsHandler(Value value) {
  return [value](std::string& result, const TTagArgs&, int, TRenInfo& item) {
    if (!item.Media().GpsExists && item.ErrorCode() == kStatusOK) item.SetErrorCode(kStatusNoGps);
    result = value(item);
  };
}

std::string Rounded(double value) { return fmt::format("{}", std::llround(value)); }
// Always "." as the decimal separator, like the parser's FormatSettings.
std::string TwoDecimals(double value) { return fmt::format("{:.2f}", value); }

// "<Rand:Min:Max>": a whole number from Min up to but not including Max that no Rand tag gave since the last
// preparation, while one is left to find; written with as many digits as Max has.
std::string RandomNumber(TTagParser& parser, const TTagArgs& args) {
  const std::int64_t min = TagArg(args, 0).empty() ? 0 : StrToInt64(args[0]);
  const std::int64_t max = TagArg(args, 1).empty() ? 2147483647 : StrToInt64(args[1]);
  std::int64_t candidate = min;
  if (min != max) {
    std::uniform_int_distribution<std::int64_t> draw(std::min(min, max), std::max(min, max) - 1);
    candidate = draw(parser.RandomGenerator);
  }
  std::string text = fmt::format("{}", candidate);
  const std::size_t tries = parser.RandomValues.size() + 1;
  for (std::size_t tried = 1; tried < tries && parser.RandomValues.contains(text); ++tried) {
    candidate = candidate >= max ? min : candidate + 1;
    text = fmt::format("{}", candidate);
  }
  parser.RandomValues.insert(std::move(text));
  return FormatNumberWidth(candidate, DigitCount(max));
}

// Letters "a" to "y".
std::string RandomLetters(TTagParser& parser, const TTagArgs& args) {
  int length = IntArg(args, 0, 8);
  if (length < 0) length = 8;
  // A longer text can never stand in a name (255 bytes), and a huge count would stall the preview.
  length = std::min(length, 255);
  std::uniform_int_distribution<int> draw(0, 'y' - 'a');
  std::string result(static_cast<std::size_t>(length), 'a');
  for (char& c : result) c = static_cast<char>('a' + draw(parser.RandomGenerator));
  return result;
}

}  // namespace

void TTagParser::RegisterTags() {
  using A = const TTagArgs&;
  // Whether the family being registered reads the items' metadata: a batch whose tags read none can leave
  // every file unopened.
  bool readsMetaData = false;
  auto add = [this, &readsMetaData](std::initializer_list<const char*> names, const TTagHandler& handler, bool alias,
                                    bool zeroPad) {
    for (const char* name : names) AddTag(name, handler, alias, zeroPad, readsMetaData);
  };
  constexpr bool kAlias = true, kPad = true;

  // File and folder facts.
  add({"ext"}, [](std::string& r, A, int, TRenInfo& item) { r = ExtractExtNoDot(item.Filename()); }, false, false);
  add({"name"}, [](std::string& r, A, int, TRenInfo& item) { r = item.Name(); }, false, false);
  add({"num files"}, [](std::string& r, A args, int, TRenInfo& item) { r = FormatNumberArg(item.FilesInDir, args); },
      kAlias, kPad);
  add({"num dirs"}, [](std::string& r, A args, int, TRenInfo& item) { r = FormatNumberArg(item.DirsInDir, args); },
      kAlias, kPad);
  add({"dir name", "folder name"}, [](std::string& r, A args, int, TRenInfo& item) { r = FolderNameArg(item, args); },
      kAlias, false);
  add({"csv"},
      [](std::string& r, A args, int, TRenInfo& item) { r = item.GetListValue(std::max(IntArgDef(args, 0, 1), 1)); },
      false, false);
  add({"word"}, [&settings = context_.Settings](std::string& r, A args, int, TRenInfo& item) {
    r = WordArg(item, args, settings);
  }, false, false);
  add({"substr"}, [](std::string& r, A args, int, TRenInfo& item) { r = SubstrArg(item, args); }, false, false);
  add({"rsubstr"}, [](std::string& r, A args, int, TRenInfo& item) { r = RSubstrArg(item, args); }, false, false);
  add({"file content"}, CachedFileHandler(&TRenInfoExtra::FileContentCache, FileContentArg), kAlias, false);
  add({"file line"}, CachedFileHandler(&TRenInfoExtra::FileLineCache, FileLineArg), kAlias, false);
  int unit = 0;
  for (const char* name : {"filesize kb", "filesize mb", "filesize gb", "filesize tb"}) {
    ++unit;
    add({name}, [unit](std::string& r, A args, int, TRenInfo& item) { r = FormatFileSizeArg(item.Size, unit, args); },
        false, kPad);
  }
  add({"filesize", "filesize b"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatFileSizeArg(item.Size, 0, args); }, false, kPad);
  add({"filesize text"}, [](std::string& r, A, int, TRenInfo& item) { r = item.SizeText(); }, false, kPad);
  add({"md5"}, [](std::string& r, A, int, TRenInfo& item) { r = item.Md5(); }, false, false);
  add({"sha1"}, [](std::string& r, A, int, TRenInfo& item) { r = item.Sha1(); }, false, false);
  add({"mediatype"}, [](std::string& r, A, int, TRenInfo& item) { r = item.MediaType(); }, false, false);
  add({"filetype"}, [](std::string& r, A, int, TRenInfo& item) { r = item.FileTypeDescription(); }, false, false);
  readsMetaData = true;
  add({"exiftool"},
      [](std::string& r, A args, int, TRenInfo& item) {
        if (!args.empty()) r = item.ExifToolValue(AsciiLower(args[0]));
      },
      false, false);

  // The moment the batch began, the same for every item, and the item's (new) created and modified dates.
  readsMetaData = false;
  struct TDateTags {
    const char *Date, *Time, *Hour, *Min, *Sec, *Year, *Month, *Day, *Unix;
    TDateSource Whole, Parts, UnixSource;
    bool ZeroPad;
  };
  const TDateTags dateTags[] = {
      {"date", "time", "hour", "min", "sec", "year", "month", "day", "unixtimestamp", BatchStart, BatchStart,
       BatchStart, kPad},
      {"date created", "time created", "hour created", "min created", "sec created", "year created", "month created",
       "day created", "unixtimestamp created", Created, Created, Created, false},
      {"date modified", "time modified", "hour modified", "min modified", "sec modified", "year modified",
       "month modified", "day modified", "unixtimestamp modified", Modified, FileModified, Modified, kPad},
  };
  for (const TDateTags& tags : dateTags) {
    add({tags.Date}, DateTimeHandler(context_, tags.Whole, "yyyy-mm-dd"), false, false);
    add({tags.Time}, DateTimeHandler(context_, tags.Whole, "hh-nn-ss"), false, false);
    add({tags.Hour}, DatePartHandler(context_, tags.Parts, TDatePart::Hour), false, tags.ZeroPad);
    add({tags.Min}, DatePartHandler(context_, tags.Parts, TDatePart::Minute), false, tags.ZeroPad);
    add({tags.Sec}, DatePartHandler(context_, tags.Parts, TDatePart::Second), false, tags.ZeroPad);
    add({tags.Year}, DatePartHandler(context_, tags.Parts, TDatePart::Year), false, tags.ZeroPad);
    add({tags.Month}, DatePartHandler(context_, tags.Parts, TDatePart::Month), false, tags.ZeroPad);
    add({tags.Day}, DatePartHandler(context_, tags.Parts, TDatePart::Day), false, tags.ZeroPad);
    add({tags.Unix}, DatePartHandler(context_, tags.UnixSource, TDatePart::Unix), false, tags.ZeroPad);
  }

  // Image and video facts.
  readsMetaData = true;
  add({"width", "img width", "video width"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatResolutionArg(item.Media().Width, item, args); },
      false, kPad);
  add({"height", "img height", "video height"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatResolutionArg(item.Media().Height, item, args); },
      false, kPad);
  add({"img dpi", "dpi"},
      [](std::string& r, A args, int, TRenInfo& item) { r = FormatNumberArg(item.Media().DPI, args); }, false, kPad);
  add({"img hour", "video date hour"}, DatePartHandler(context_, MediaPart, TDatePart::Hour), false, kPad);
  add({"img min", "video date min"}, DatePartHandler(context_, MediaPart, TDatePart::Minute), false, kPad);
  add({"img sec", "video date sec"}, DatePartHandler(context_, MediaPart, TDatePart::Second), false, kPad);
  add({"img year", "video date year"}, DatePartHandler(context_, MediaPart, TDatePart::Year), false, kPad);
  add({"img month", "video date month"}, DatePartHandler(context_, MediaPart, TDatePart::Month), false, kPad);
  add({"img day", "video date day"}, DatePartHandler(context_, MediaPart, TDatePart::Day), false, kPad);
  add({"img subsec"},
      [](std::string& r, A, int, TRenInfo& item) { r = FormatNumberWidth(item.Media().Subsecond, 2); }, false, kPad);
  add({"img dateoriginal"}, MetaDateHandler("datetimeoriginal", "yyyy-mm-dd"), false, false);
  add({"img timeoriginal"}, MetaDateHandler("datetimeoriginal", "hh-nn-ss"), false, false);
  add({"img datecreate"}, MetaDateHandler("datetimedigitized", "yyyy-mm-dd"), false, false);
  add({"img timecreate"}, MetaDateHandler("datetimedigitized", "hh-nn-ss"), false, false);
  add({"video date"}, DateTimeHandler(context_, Media, "yyyy-mm-dd"), false, false);
  add({"video time"}, DateTimeHandler(context_, Media, "hh-nn-ss"), false, false);

  // Duration, from the metadata value "duration" in seconds.
  add({"video duration", "duration"},
      [](std::string& r, A, int, TRenInfo& item) {
        const TDuration duration(item);
        r = FormatDuration(duration.Hours, duration.Minutes, duration.Seconds);
      },
      false, false);
  add({"video hour", "duration hour"}, DurationPartHandler(&TDuration::Hours), false, kPad);
  add({"video min", "duration min"}, DurationPartHandler(&TDuration::Minutes), false, kPad);
  add({"video sec", "duration sec"}, DurationPartHandler(&TDuration::Seconds), false, kPad);

  // Audio facts.
  add({"id3 year", "audio year"},
      [](std::string& r, A args, int, TRenInfo& item) {
        r = FormatYearArg(StrToIntDef(item.Media().id3Year, 0), args);
      },
      false, kPad);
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
  add({"gps lat"}, GpsHandler([](TRenInfo& item) { return item.LatitudeStr(); }), false, kPad);
  add({"gps lat deg"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLatitudeDegrees); }),
      false, kPad);
  add({"gps lat min"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLatitudeMinutes); }),
      false, kPad);
  add({"gps lat sec"}, GpsHandler([](TRenInfo& item) { return TwoDecimals(item.Media().GpsLatitudeSeconds); }),
      false, kPad);
  add({"gps lat dir"}, GpsHandler([](TRenInfo& item) { return item.Media().GpsLatitudeDirection; }), false, false);
  add({"gps lng"}, GpsHandler([](TRenInfo& item) { return item.LongitudeStr(); }), false, false);
  add({"gps lng deg"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLongitudeDegrees); }),
      false, kPad);
  add({"gps lng min"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsLongitudeMinutes); }),
      false, kPad);
  add({"gps lng sec"}, GpsHandler([](TRenInfo& item) { return TwoDecimals(item.Media().GpsLongitudeSeconds); }),
      false, kPad);
  add({"gps lng dir"}, GpsHandler([](TRenInfo& item) { return item.Media().GpsLongitudeDirection; }), false, false);
  add({"gps alt"}, GpsHandler([](TRenInfo& item) { return Rounded(item.Media().GpsAltitude); }), false, false);
  add({"gps city"}, GpsHandler([](TRenInfo& item) { return item.GpsCity(); }), false, false);
  add({"gps state"}, GpsHandler([](TRenInfo& item) { return item.GpsState(); }), false, false);
  add({"gps state short"}, GpsHandler([](TRenInfo& item) { return item.GpsStateShort(); }), false, false);
  add({"gps country"}, GpsHandler([](TRenInfo& item) { return item.GpsCountry(); }), false, false);
  add({"gps country short"}, GpsHandler([](TRenInfo& item) { return item.GpsCountryShort(); }), false, false);

  // Counters and random values.
  readsMetaData = false;
  add({"num items"},
      [this](std::string& r, A args, int, TRenInfo&) {
        r = FormatNumberArg(context_.BatchRunState().BatchItemCount, args);
      },
      kAlias, kPad);
  add({"inc nr"}, [this](std::string& r, A args, int index, TRenInfo&) { r = IncNrArg(context_, index, args); },
      kAlias, kPad);
  add({"dec nr"}, [this](std::string& r, A args, int index, TRenInfo&) { r = DecNrArg(context_, index, args); },
      kAlias, kPad);
  add({"inc alpha"},
      [this](std::string& r, A args, int index, TRenInfo&) { r = IncAlphaArg(context_, index, args); }, kAlias,
      false);
  add({"inc hex"}, [this](std::string& r, A args, int index, TRenInfo&) { r = IncHexArg(context_, index, args); },
      kAlias, false);
  add({"inc roman"},
      [this](std::string& r, A args, int index, TRenInfo&) { r = IncRomanArg(context_, index, args); }, kAlias,
      false);
  add({"rand"}, [this](std::string& r, A args, int, TRenInfo&) { r = RandomNumber(*this, args); }, false, kPad);
  add({"rand str"}, [this](std::string& r, A args, int, TRenInfo&) { r = RandomLetters(*this, args); }, kAlias,
      false);
  add({"inc nrdir"}, [this](std::string& r, A args, int, TRenInfo& item) { r = IncNrDirArg(context_, item, args); },
      kAlias, false);
}

}  // namespace qorv
