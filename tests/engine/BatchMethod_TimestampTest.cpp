/*
 * Checks the timestamp method, which takes a time from a chosen source and writes it to the
 * selected new times of each item: created, accessed, modified. The sources are the file's own
 * times, media and metadata dates, the start of the run, fixed values, offsets, and patterns read
 * from the file or folder name. Most tests fill the item times by hand, and one reads them from a
 * real file under different time zones. A time that cannot be found or is not valid must leave the
 * old one in place; the tests also pin which of these cases set an error status.
 */
#include "engine/BatchMethod_Timestamp.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "base/Stuff_Dates.h"
#include "engine/BatchRunContext.h"
#include "engine/MethodTestSupport.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// The three times differ in every field, so a result taken from the wrong source, or mixed from
// two of them, shows up in the text.
const TDateTime kCreated = EncodeDateTime(2001, 2, 3, 4, 5, 6, 0);
const TDateTime kAccessed = EncodeDateTime(2002, 3, 4, 5, 6, 7, 0);
const TDateTime kModified = EncodeDateTime(2003, 4, 5, 6, 7, 8, 0);

// An item as the runner leaves it: new times equal to the file's own.
TRenInfo& AddItem(test::TTestItems& items, const std::string& path) {
  TRenInfo& item = items.Add(path);
  item.CreatedDate = item.NewCreatedDate = kCreated;
  item.AccessedDate = item.NewAccessedDate = kAccessed;
  item.ModifiedDate = item.NewModifiedDate = kModified;
  return item;
}

// Times are compared as text to the second, which also keeps failure messages readable.
std::string Text(TDateTime t) { return FormatDateTimeISO(t); }

TEST(BatchMethodTimestamp, SourcesOfTheNewTime) {
  using C = TTimestampChange;
  const TDateTime start = EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
  // Fields that a pattern does not name come from the item's modified time: a date pattern keeps
  // 06:07:08, and year and month alone keep day 5. Text outside the tags is literal and ignores
  // case, so "IMG_" finds "img_", while the dot in "(<Year>).<Month>" does not accept the 1 in
  // "x(2021)107". "04.13.2021" does match its pattern, but month 13 makes no date, which gives a
  // different status from a pattern that is not found.
  struct Case {
    C change;
    const char* pattern;
    const char* path;
    const char* expected;  // the new modified time
    int status;
  } cases[] = {
      {C::Created, "", "/p/a.jpg", "2001-02-03 04:05:06", kStatusOK},
      {C::Accessed, "", "/p/a.jpg", "2002-03-04 05:06:07", kStatusOK},
      {C::Image, "", "/p/media.jpg", "2010-10-10 10:10:10", kStatusOK},
      {C::Image, "", "/p/a.jpg", "2003-04-05 06:07:08", kStatusOK},  // no media date
      {C::Now, "", "/p/a.jpg", "2024-05-06 07:08:09", kStatusOK},
      {C::FileNamePattern, "<Year>-<Month>-<Day>", "/p/IMG 2021-07-04 party.jpg", "2021-07-04 06:07:08", kStatusOK},
      {C::FileNamePattern, "<Year><Month><Day>_<Hour><Min><Sec>", "/p/20210704_153000.jpg", "2021-07-04 15:30:00",
       kStatusOK},
      {C::FileNamePattern, "<Year><Month><Day>_<Hour><Min><Sec>", "/p/holiday.jpg", "2003-04-05 06:07:08",
       kStatusPatternNotFound},
      {C::FileNamePattern, "(<Year>).<Month>", "/p/x(2021).07.jpg", "2021-07-05 06:07:08", kStatusOK},
      {C::FileNamePattern, "(<Year>).<Month>", "/p/x(2021)107.jpg", "2003-04-05 06:07:08", kStatusPatternNotFound},
      {C::FileNamePattern, "IMG_<Year>", "/p/img_2019.jpg", "2019-04-05 06:07:08", kStatusOK},
      {C::FileNamePattern, "<Day>.<Month>.<Year>", "/p/04.13.2021.jpg", "2003-04-05 06:07:08",
       kStatusInvalidTimestamp},
      {C::FileNamePattern, "<Other>_<Year>", "/p/other_1999.jpg", "1999-04-05 06:07:08", kStatusOK},
      {C::FileNamePattern, "<Year", "/p/2021.jpg", "2003-04-05 06:07:08", kStatusInvalidTag},
      // A byte that is no UTF-8 keeps the expression from compiling.
      {C::FileNamePattern, "\xFF<Year>", "/p/2021.jpg", "2003-04-05 06:07:08", kStatusInvalidRegex},
      {C::DirNamePattern, "<Year>-<Month>-<Day>", "/p/2020-01-02/a.jpg", "2020-01-02 06:07:08", kStatusOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << TimestampChangeToStr(c.change) << " " << c.pattern << " " << c.path);
    test::TTestItems items;
    TRenInfo& item = AddItem(items, c.path);
    // Only this path gets a media date. The other image case shows that a missing one keeps the
    // time and is no error.
    if (std::string(c.path) == "/p/media.jpg")
      item.MutableMedia().MediaDate = EncodeDateTime(2010, 10, 10, 10, 10, 10, 0);
    TBatchRunContext context;
    // The Now source reads the start time of the run and not the clock, so the expected text can
    // be fixed. It has to be set before Execute.
    context.BatchRunState().BatchStartTime = start;
    TBatchMethodTimestamp method;
    method.ApplyTo = tsModified;
    method.Change = c.change;
    method.Pattern = c.pattern;
    method.Execute(items.list, context);
    EXPECT_EQ(Text(item.NewModifiedDate), c.expected);
    EXPECT_EQ(item.ErrorCode(), c.status);
    // Only the modified time is selected, so the other two must come through untouched whatever
    // the source gave.
    EXPECT_EQ(Text(item.NewCreatedDate), Text(kCreated));
    EXPECT_EQ(Text(item.NewAccessedDate), Text(kAccessed));
    if (c.status == kStatusInvalidTimestamp || c.status == kStatusInvalidRegex) {
      EXPECT_FALSE(item.ErrorMessage.empty());
    }
  }
}

TEST(BatchMethodTimestamp, AbsoluteAndRelative) {
  test::TTestItems items;
  TRenInfo& a = AddItem(items, "/p/a.jpg");
  TRenInfo& b = AddItem(items, "/p/b.jpg");
  TBatchMethodTimestamp method;
  method.ApplyTo = tsCreated | tsAccessed | tsModified;
  method.Change = TTimestampChange::Absolute;
  // 2020 is a leap year, so February 29 is a valid date.
  method.Year = 2020;
  method.Month = 2;
  method.Day = 29;
  method.Hour = 10;
  method.Minute = 20;
  method.Second = 30;
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(Text(a.NewCreatedDate), "2020-02-29 10:20:30");
  EXPECT_EQ(Text(b.NewModifiedDate), "2020-02-29 10:20:30");

  // No valid date: 114 on every item, no time changes.
  method.Month = 13;
  // Puts back a known time that differs from the absolute one, so that the check below notices any
  // write by the failed run.
  a.NewCreatedDate = kCreated;
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(a.ErrorCode(), kStatusInvalidTimestamp);
  EXPECT_EQ(b.ErrorCode(), kStatusInvalidTimestamp);
  EXPECT_EQ(Text(a.NewCreatedDate), Text(kCreated));

  // Relative: each selected time one day back and two hours forward.
  test::TTestItems more;
  TRenInfo& c = AddItem(more, "/p/c.jpg");
  TRenInfo& late = AddItem(more, "/p/late.jpg");
  TRenInfo& d = AddItem(more, "/p/d.jpg");
  // Half an hour into the first day of year 1: one day back and two hours forward would end before
  // that year begins.
  late.NewAccessedDate = EncodeDateTime(1, 1, 1, 0, 30, 0, 0);
  method.Change = TTimestampChange::Relative;
  method.ApplyTo = tsAccessed | tsModified;
  // For a relative change the same fields are signed offsets. The values left from the absolute
  // run have to be cleared, or 2020 would count as a number of years to add.
  method.Year = method.Month = method.Minute = method.Second = 0;
  method.Day = -1;
  method.Hour = 2;
  test::ExecuteAlone(method, more.list);
  // 2002-03-04 05:06:07 less one day is March 3, and two hours more make 07:06:07.
  EXPECT_EQ(Text(c.NewAccessedDate), "2002-03-03 07:06:07");
  EXPECT_EQ(Text(c.NewModifiedDate), "2003-04-04 08:07:08");
  EXPECT_EQ(Text(c.NewCreatedDate), Text(kCreated));
  // A step past the valid dates fails that item only; the later ones are still moved.
  EXPECT_EQ(late.ErrorCode(), kStatusInvalidTimestamp);
  EXPECT_EQ(Text(late.NewAccessedDate), "0001-01-01 00:30:00");
  EXPECT_EQ(d.ErrorCode(), kStatusOK);
  EXPECT_EQ(Text(d.NewModifiedDate), "2003-04-04 08:07:08");
}

TEST(BatchMethodTimestamp, CheckedItemsAndStatuses) {
  test::TTestItems items;
  TRenInfo& checked = AddItem(items, "/p/x.jpg");
  // This name does contain a date that fits the pattern, so a time that stays the same proves that
  // the item was skipped.
  TRenInfo& unchecked = AddItem(items, "/p/2021-07-04.jpg");
  TRenInfo& failed = AddItem(items, "/p/2021-07-04 b.jpg");
  unchecked.FMarked = false;
  failed.SetErrorCode(kStatusInvalidTag);
  TBatchMethodTimestamp method;
  method.Change = TTimestampChange::FileNamePattern;
  method.Pattern = TBatchMethodTimestamp::kDefaultPattern;
  // The name "x.jpg" does not fit the pattern, yet the status stays good: with no time selected
  // the method reports nothing. The next run differs only in the selection and does set the error.
  method.ApplyTo = 0;  // nothing to set
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(Text(checked.NewModifiedDate), Text(kModified));
  EXPECT_EQ(checked.ErrorCode(), kStatusOK);

  method.ApplyTo = tsCreated | tsModified;
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(checked.ErrorCode(), kStatusPatternNotFound);
  EXPECT_EQ(Text(checked.NewModifiedDate), Text(kModified));
  EXPECT_EQ(Text(unchecked.NewModifiedDate), Text(kModified));  // unchecked: kept
  EXPECT_EQ(Text(failed.NewCreatedDate), Text(kCreated));       // an earlier error: nothing is read

  // A failed preparation reaches unchecked items too, but only those whose status is exactly 100.
  method.Pattern = "<Year";
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(unchecked.ErrorCode(), kStatusInvalidTag);
  // The status of the run before is still there, since nothing resets the items between these
  // calls. It is not 100, so the new error does not replace it.
  EXPECT_EQ(checked.ErrorCode(), kStatusPatternNotFound);
}

TEST(BatchMethodTimestamp, MetadataDates) {
  test::TTestItems items;
  TRenInfo& item = AddItem(items, "/p/a.jpg");
  auto meta = std::make_unique<TMetaData>();
  // The date part may be written with colons, as in EXIF. The next two values fail in different
  // ways: one has letters where the hour should be, the other is far too short for a date.
  meta->AddValue("zzdate", "2021:07:04 10:11:12");
  meta->AddValue("zzbad", "2021:07:04 xx:11:12");
  meta->AddValue("zzshort", "soon");
  item.SetMetaData(std::move(meta));
  struct Case {
    const char* field;
    const char* expected;
  } cases[] = {
      {"zzdate", "2021-07-04 10:11:12"},
      {"zzbad", "2003-04-05 06:07:08"},  // no date: the time stays, the run goes on
      {"zzshort", "2003-04-05 06:07:08"},
      {"zzmissing", "2003-04-05 06:07:08"},
      {"", "2003-04-05 06:07:08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // All cases share one item, so the time set by the first case has to be undone before the
    // next.
    item.NewModifiedDate = kModified;
    TBatchMethodTimestamp method;
    method.ApplyTo = tsModified;
    method.Change = TTimestampChange::Metadata;
    method.MetadataField = c.field;
    test::ExecuteAlone(method, items.list);
    EXPECT_EQ(Text(item.NewModifiedDate), c.expected);
    // A field that is missing or holds no date is not an error here, unlike a file name that does
    // not fit its pattern.
    EXPECT_EQ(item.ErrorCode(), kStatusOK);
  }
}

// Sets TZ for the scope and restores the tests' own zone afterwards.
class TZone {
 public:
  explicit TZone(const char* tz) : old_(std::getenv("TZ")) {
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; changing the variable alone need not affect later
    // conversions to local time.
    tzset();
  }
  // Runs at the end of each pass of the loop that uses it, so no later test sees the changed zone.
  ~TZone() {
    setenv("TZ", old_.c_str(), 1);
    tzset();
  }

 private:
  // A copy of the text, because setenv may invalidate what getenv returned.
  std::string old_;
};

// The file's own times and universal metadata dates come out in local time, with the offset of their own date.
TEST(BatchMethodTimestamp, FileTimesAndZones) {
  const auto dir = test::NewTempDir("timestamp");
  const auto file = dir / "a.txt";
  test::WriteFileBytes(file, "x");
  // utimensat takes the access time first and the modification time second.
  const timespec times[2] = {{1609502400, 0}, {1625400000, 0}};  // 2021-01-01 12:00 and 2021-07-04 12:00 UTC
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // In a POSIX zone text the sign is reversed: "CET-1" is one hour ahead of UTC. Summer time runs
  // from the last Sunday in March to the last Sunday in October, so 12:00 UTC becomes 13:00 in
  // January and 14:00 in July. Using one offset for both dates would fail one of the columns.
  struct Case {
    const char* tz;
    const char* accessed;  // winter
    const char* modified;  // summer
  } cases[] = {
      {"UTC0", "2021-01-01 12:00:00", "2021-07-04 12:00:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2021-01-01 13:00:00", "2021-07-04 14:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    TZone zone(c.tz);
    test::TTestItems items;
    TRenInfo& item = items.Add(file.string());
    // Has to come after the zone is set, because the file times are turned into local time on the
    // way into the item.
    item.ReadFileInfo();
    auto meta = std::make_unique<TMetaData>();
    // The same instant as the file's modification time, marked as universal, so it must give the
    // same local text as the summer column.
    meta->AddValue("zzdate", "UTC 2021-07-04 12:00:00");
    item.SetMetaData(std::move(meta));

    TBatchMethodTimestamp method;
    method.ApplyTo = tsCreated | tsAccessed;
    method.Change = TTimestampChange::Modified;
    test::ExecuteAlone(method, items.list);
    EXPECT_EQ(Text(item.NewCreatedDate), c.modified);
    EXPECT_EQ(Text(item.NewAccessedDate), c.modified);

    method.ApplyTo = tsModified;
    method.Change = TTimestampChange::Accessed;
    test::ExecuteAlone(method, items.list);
    // The step before has already set the new accessed time to the summer value. The winter value
    // expected here shows that the source is the file's own accessed time and not the new one.
    EXPECT_EQ(Text(item.NewModifiedDate), c.accessed);

    method.Change = TTimestampChange::Metadata;
    method.MetadataField = "zzdate";
    test::ExecuteAlone(method, items.list);
    EXPECT_EQ(Text(item.NewModifiedDate), c.modified);
    EXPECT_EQ(item.ErrorCode(), kStatusOK);
  }
}

TEST(BatchMethodTimestamp, JsonAndLegacyForms) {
  TBatchMethodTimestamp method;
  method.ApplyTo = tsCreated | tsModified;
  method.Change = TTimestampChange::DirNamePattern;
  method.Year = 1;
  method.Second = -2;
  method.Pattern = "<Year>";
  method.MetadataField = "m";
  // The dump is compared as a whole, so the order of the keys and of the names in "applyto" is
  // fixed too.
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"timestamp","active":true,"applyto":"created,modified","change":"dirnamepattern",)"
            R"("year":1,"month":0,"day":0,"hour":0,"minute":0,"second":-2,"pattern":"<Year>","metadatafield":"m"})");
  TBatchMethodTimestamp copy;
  copy.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(copy.SaveToJSON(), method.SaveToJSON());
  // Names are read without regard to case and in any order. The keys left out go back to their
  // defaults: the pattern to the default one and the year from 1 to 0.
  copy.LoadFromJSON(TJson::parse(R"({"change":"NOW","applyto":"Modified,ACCESSED"})"));
  EXPECT_EQ(copy.Change, TTimestampChange::Now);
  EXPECT_EQ(copy.ApplyTo, tsAccessed | tsModified);
  EXPECT_EQ(copy.Pattern, TBatchMethodTimestamp::kDefaultPattern);
  EXPECT_EQ(copy.Year, 0);

  // "change" is required, while the other keys may be missing. The messages are compared letter by
  // letter, so a new wording has to be made here as well.
  struct Bad {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({})", "TimestanmpChnage not recognized ()"},
      {R"({"change":"later"})", "TimestanmpChnage not recognized (later)"},
      {R"({"change":"now","applyto":"created,changed"})", "TimestanmpApplyTo not recognized (changed)"},
  };
  for (const Bad& b : bad) EXPECT_EQ(test::ErrorText([&] { copy.LoadFromJSON(TJson::parse(b.json)); }), b.message);
  EXPECT_EQ(test::ErrorText([] { TimestampChangeToStr(static_cast<TTimestampChange>(10)); }),
            "Unknown TimestanmpChange (10)");
  // 8 is the bit with number 3, and the message gives that number, not the value of the mask.
  EXPECT_EQ(test::ErrorText([] { TimestampApplyToToStr(tsCreated | 8); }), "Unknown TimestanmpApplyTo (3)");

  // The legacy form has no metadata field.
  TNameValueList list;
  method.SaveToStrings(list);
  // The field "m" is still set in the method but does not appear in the list, so a trip through
  // this form loses it.
  EXPECT_EQ(list.Pairs(), (std::vector<TNameValueList::TPair>{{"applyto", "created,modified"},
                                                              {"change", "dirnamepattern"},
                                                              {"year", "1"},
                                                              {"month", "0"},
                                                              {"day", "0"},
                                                              {"hour", "0"},
                                                              {"minute", "0"},
                                                              {"second", "-2"},
                                                              {"pattern", "<Year>"}}));
  TBatchMethodTimestamp legacy;
  // A number that does not parse becomes 0, like one that is missing, and a missing pattern gives
  // the default.
  legacy.LoadFromText(R"(applyto:"accessed";change:"relative";day:"x";hour:"3";)");
  EXPECT_EQ(legacy.ApplyTo, tsAccessed);
  EXPECT_EQ(legacy.Change, TTimestampChange::Relative);
  EXPECT_EQ(legacy.Day, 0);
  EXPECT_EQ(legacy.Hour, 3);
  EXPECT_EQ(legacy.Pattern, TBatchMethodTimestamp::kDefaultPattern);
  // As in JSON, a missing "change" is an error and has no default.
  EXPECT_EQ(test::ErrorText([&] { legacy.LoadFromText(R"(applyto:"accessed";)"); }),
            "TimestanmpChnage not recognized ()");
  EXPECT_EQ(legacy.GetDisplayName(), "Timestamp");
}

}  // namespace
}  // namespace qorv
