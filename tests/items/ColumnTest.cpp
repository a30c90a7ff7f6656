/*
 * Checks a column alone (JSON form, caption, key, sortability, the text it gives for an item) and
 * then the list that holds such columns. Most tests run a table of cases through one loop, and a
 * trace or streamed message names the failing row. Kinds() reduces a list to its order of kinds,
 * so a whole set compares in one line. Translations live outside the column objects, so the test
 * that sets them also clears them.
 */
#include <gtest/gtest.h>

#include "items/Column.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"

namespace qorv {
namespace {

// Compares by kind alone: two lists with equal results may still differ in width, alignment or
// field.
std::vector<TColumnKind> Kinds(const TColumnList& list) {
  std::vector<TColumnKind> kinds;
  for (const auto& column : list) kinds.push_back(column->Kind());
  return kinds;
}

TEST(Column, LoadFromJsonReadsDefaultsAndClampsWidth) {
  struct Case {
    const char* json;
    TColumnKind kind;
    const char* field;
    int width;
    TColumnAlign align;
  } cases[] = {
      {R"({"type":3,"field":"artist"})", TColumnKind::Meta, "artist", 100, TColumnAlign::Left},
      {R"({"type":9,"width":5,"align":"right"})", TColumnKind::Size, "", 30, TColumnAlign::Right},
      {R"({"type":15,"width":5000,"align":"RIGHT"})", TColumnKind::Index, "", 1000, TColumnAlign::Left},
      {R"({"type":0,"width":"wide","field":7})", TColumnKind::None, "", 100, TColumnAlign::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The column starts with a kind, field and alignment unlike the expected ones, so a load that
    // merely skipped absent members would fail. Width is held to 30..1000 (5 becomes 30, 5000
    // becomes 1000), while an absent or non-numeric width gives 100. Alignment words are
    // case-sensitive: "RIGHT" falls back to left.
    TColumn column(TColumnKind::Path, "old");
    column.SetAlign(TColumnAlign::Right);
    column.LoadFromJSON(TJson::parse(c.json));
    EXPECT_EQ(column.Kind(), c.kind);
    EXPECT_EQ(column.Field(), c.field);
    EXPECT_EQ(column.Width(), c.width);
    EXPECT_EQ(column.Align(), c.align);
  }
  // With no caption of its own, a Meta column is titled by its field.
  TColumn meta;
  meta.LoadFromJSON(TJson::parse(R"({"type":3,"field":"artist"})"));
  EXPECT_EQ(meta.Caption(), "artist");
  EXPECT_TRUE(meta.Sortable());
}

// Kinds run from 0 to 15, so 16 is the first number refused. A missing type, a type given as a
// string and an array in place of the object all report -1, while a real negative number such as
// -2 is reported as it stands.
TEST(Column, BadTypeIsRejectedAndLeavesColumnUnchanged) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"type":16})", "Invalid column type: 16"},
      {R"({"field":"x"})", "Invalid column type: -1"},
      {R"({"type":"5"})", "Invalid column type: -1"},
      {R"({"type":-2})", "Invalid column type: -2"},
      {R"([5])", "Invalid column type: -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    TColumn column(TColumnKind::Path);
    try {
      column.LoadFromJSON(TJson::parse(c.json));
      // ADD_FAILURE does not leave the test, so the kind is still checked after a wrongly accepted
      // value.
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(column.Kind(), TColumnKind::Path);
  }
}

TEST(Column, SaveWritesMembersInOrderAndOnlyWhenSet) {
  TColumn plain(TColumnKind::Name);
  // The dumped text is compared, so member order counts too. The empty field and the left
  // alignment are left out, but the width is written even when nobody set it; for Name it starts
  // at 150, not the 100 a load falls back to.
  EXPECT_EQ(plain.SaveToJSON().dump(), R"({"type":5,"width":150})");
  TColumn meta(TColumnKind::Meta, "artist");
  // The setter applies the same lower limit as loading, hence the 30 in the saved text.
  meta.SetWidth(10);
  meta.SetAlign(TColumnAlign::Right);
  EXPECT_EQ(meta.SaveToJSON().dump(), R"({"type":3,"field":"artist","width":30,"align":"right"})");
}

TEST(Column, CaptionsAndSortability) {
  EXPECT_EQ(TColumn(TColumnKind::NewModifiedDate).Caption(), "New Modified Date");
  EXPECT_EQ(TColumn(TColumnKind::Reserved1, "x").Caption(), "");
  // Takes effect for captions asked for from here on, until ClearTranslations.
  SetTranslations({{"column.columnnamesize", "Grootte"}});
  EXPECT_EQ(TColumn(TColumnKind::Size).Caption(), "Grootte");
  // The key stays English whatever the language shown.
  EXPECT_EQ(ColumnKey(TColumn(TColumnKind::Size)), "size");
  EXPECT_EQ(ColumnKey(TColumn(TColumnKind::CreatedDate)), "createddate");
  // A Meta key comes from the field, in lower case and without its blank.
  EXPECT_EQ(ColumnKey(TColumn(TColumnKind::Meta, "Image Width")), "imagewidth");
  // The status column's key outlived its old title.
  EXPECT_EQ(TColumn(TColumnKind::Error).Caption(), "Status");
  EXPECT_EQ(ColumnKey(TColumn(TColumnKind::Error)), "error");
  // Without this the Dutch caption would leak into later tests of the same process.
  ClearTranslations();

  // One letter per kind, in numeric order, so a failure shows the whole pattern at once. Position
  // 3 (Meta) and position 9 (Size) are both 'y', for example. The string also fixes the number of
  // kinds at 16.
  std::string sortable;
  for (int kind = 0; kind < kColumnKindCount; ++kind) {
    sortable += TColumn(static_cast<TColumnKind>(kind)).Sortable() ? 'y' : 'n';
  }
  EXPECT_EQ(sortable, "ynnynynynyynynyy");
}

TEST(ColumnList, DefaultSets) {
  using K = TColumnKind;
  EXPECT_EQ(Kinds(TColumnList::CreateCompact()), (std::vector<K>{K::Name, K::NewName, K::Path, K::Error}));
  EXPECT_EQ(Kinds(TColumnList::CreateDefault(true)),
            (std::vector<K>{K::Name, K::NewName, K::Path, K::NewPath, K::Error, K::CreatedDate, K::NewCreatedDate,
                            K::ModifiedDate, K::NewModifiedDate, K::Index}));
  // The full set puts Extension after Error and Size at the end, which makes 12 columns with Size
  // at index 11.
  const TColumnList full = TColumnList::CreateDefault(false);
  EXPECT_EQ(Kinds(full), (std::vector<K>{K::Name, K::NewName, K::Path, K::NewPath, K::Error, K::Extension,
                                         K::CreatedDate, K::NewCreatedDate, K::ModifiedDate, K::NewModifiedDate,
                                         K::Index, K::Size}));
  EXPECT_EQ(full[11].Align(), TColumnAlign::Right);
  EXPECT_EQ(full[0].Align(), TColumnAlign::Left);

  TColumnList list = TColumnList::CreateDefault(false);
  // Resetting gives the four compact columns, not the twelve the list began with.
  list.ResetToDefaults();
  EXPECT_EQ(Kinds(list), Kinds(TColumnList::CreateCompact()));
}

TEST(ColumnList, FindAndNewPathColumn) {
  TColumnList list;
  list.Add(TColumn(TColumnKind::Name));
  list.Add(TColumn(TColumnKind::Meta, "artist"));
  list.Add(TColumn(TColumnKind::Meta, "album"));
  // Without a field the first column of the kind matches; with one, the field must match exactly,
  // including case.
  EXPECT_EQ(list.IndexOfKind(TColumnKind::Meta), 1);
  EXPECT_EQ(list.IndexOfKind(TColumnKind::Meta, "album"), 2);
  EXPECT_EQ(list.IndexOfKind(TColumnKind::Meta, "Album"), -1);
  EXPECT_EQ(list.FindKind(TColumnKind::Meta, "album"), &list[2]);
  EXPECT_EQ(list.FindKind(TColumnKind::Size), nullptr);

  const TColumn* name = &list[0];
  // The second call must find the column added by the first, or the count would be 5.
  list.EnsureNewPathColumn();
  list.EnsureNewPathColumn();
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_EQ(list[3].Kind(), TColumnKind::NewPath);
  list.RemoveNewPathColumn();
  list.RemoveNewPathColumn();
  EXPECT_EQ(list.IndexOfKind(TColumnKind::NewPath), -1);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(&list[0], name);  // columns stay where they are while the list changes
}

TEST(ColumnList, JsonRoundTripAndBadInput) {
  TColumnList list = TColumnList::CreateDefault(false);
  // A width that differs from the default shows that widths really survive the round trip.
  list[0].SetWidth(222);
  const TJson saved = list.SaveToJSON();
  TColumnList loaded;
  loaded.LoadFromJSON(saved);
  EXPECT_EQ(loaded.SaveToJSON(), saved);

  // A missing array changes nothing; a bad element or a non-array keeps the list as it was.
  loaded.LoadFromJSON(TJson());
  EXPECT_EQ(loaded.Count(), 12u);
  // The first element is valid and only the second fails, so the new columns must all be read
  // before the old ones are replaced.
  EXPECT_THROW(loaded.LoadFromJSON(TJson::parse(R"([{"type":5},{"type":99}])")), Exception);
  EXPECT_THROW(loaded.LoadFromJSON(TJson("columns")), Exception);
  EXPECT_EQ(loaded.SaveToJSON(), saved);

  // An empty array, unlike a null value, does empty the list.
  loaded.LoadFromJSON(TJson::array());
  EXPECT_EQ(loaded.Count(), 0u);
}

TEST(Column, ValuesOfAnItemAndUncheckedItemsShowNoNewValues) {
  TRenInfo item("/p/photo.JPG", true);
  item.NewName = "new.jpg";
  item.NewPath = "/q/";
  item.Size = 1200;
  item.ModifiedDate = item.NewModifiedDate = 44000.5;  // 2020-06-18 12:00:00
  item.CreatedDate = item.NewCreatedDate = 44000.5;
  // The index is kept from 0 and shown from 1, so 4 appears as "5".
  item.FIndex = 4;
  item.SetErrorCode(101);
  struct Case {
    TColumnKind kind;
    const char* checked;
    const char* unchecked;
  } cases[] = {
      {TColumnKind::Name, "photo.JPG", "photo.JPG"},
      {TColumnKind::NewName, "new.jpg", ""},
      {TColumnKind::Path, "/p/", "/p/"},
      {TColumnKind::NewPath, "/q/", ""},
      {TColumnKind::Size, "1.2 kb", "1.2 kb"},
      {TColumnKind::CreatedDate, "2020-06-18 12:00:00", "2020-06-18 12:00:00"},
      {TColumnKind::NewCreatedDate, "2020-06-18 12:00:00", ""},
      {TColumnKind::ModifiedDate, "2020-06-18 12:00:00", "2020-06-18 12:00:00"},
      {TColumnKind::NewModifiedDate, "2020-06-18 12:00:00", ""},
      {TColumnKind::Extension, ".JPG", ".JPG"},
      {TColumnKind::Index, "5", "5"},
      {TColumnKind::Error, "Unknown error", "Unknown error"},
      {TColumnKind::Meta, "", ""},
      {TColumnKind::None, "", ""},
  };
  for (const bool marked : {true, false}) {
    // Only the four columns with new values go blank when the item is unmarked.
    item.FMarked = marked;
    for (const auto& c : cases) {
      EXPECT_EQ(TColumn(c.kind).GetValue(item), marked ? c.checked : c.unchecked)
          << static_cast<int>(c.kind) << " marked " << marked;
    }
  }
  // Sorting by size uses the plain byte count, not the rounded "1.2 kb"; an item whose size was
  // never set gives -1.
  EXPECT_EQ(TColumn(TColumnKind::Size).GetSortValue(item), "1200");
  EXPECT_EQ(TColumn(TColumnKind::Size).GetSortValue(TRenInfo("/p/x", true)), "-1");
  EXPECT_EQ(TColumn(TColumnKind::Name).GetSortValue(item), "photo.JPG");
  EXPECT_EQ(TColumn(TColumnKind::Name).GetValue(TRenInfo("/p/photos.2020", false)), "photos.2020");
}

}  // namespace
}  // namespace qorv
