/*
 * Checks the two ways of sorting a batch list in place: by a column, and by the text a tag gives
 * for each item. The fixture builds a list from names, with optional sizes and "zzkey" metadata,
 * sorts it and compares the resulting order of names. The metadata objects share one read counter
 * with the fixture, which shows how often a sort reads its keys. Since a sort changes the list,
 * each case builds it anew.
 */
#include "engine/ItemSort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "items/Column.h"
#include "base/Errors.h"
#include "items/Lang.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"

namespace qorv {
namespace {

using TNames = std::vector<std::string>;

// Metadata that counts how often the sort key is read.
class TCountingMeta : public TMetaData {
 public:
  explicit TCountingMeta(int& reads) : reads_(reads) {}
  // Counts reads of "zzkey" alone, so other metadata the parser may look up does not disturb the
  // number.
  std::string GetValue(std::string_view key) const override {
    if (key == "zzkey") ++reads_;
    return TMetaData::GetValue(key);
  }

 private:
  int& reads_;
};

class ItemSortTest : public testing::Test {
 protected:
  // One item per name; Keys (when given) become each item's metadata value "zzkey", Sizes its size.
  void MakeList(const TNames& names, const TNames& keys = {}, const std::vector<std::int64_t>& sizes = {}) {
    list_.Clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto item = std::make_unique<TRenInfo>("/photos/" + names[i], true);
      auto meta = std::make_unique<TCountingMeta>(keyReads_);
      if (i < keys.size()) meta->AddValue("zzkey", keys[i]);
      item->SetMetaData(std::move(meta));
      if (i < sizes.size()) item->Size = sizes[i];
      list_.Add(std::move(item));
    }
  }
  TNames Names() const {
    TNames names;
    // Drops the 8 characters of "/photos/" that MakeList put in front.
    for (const TRenInfo* item : list_.Items()) names.push_back(item->Filename().substr(8));
    return names;
  }

  TBatchList list_;
  int keyReads_ = 0;
};

TEST_F(ItemSortTest, ByColumn) {
  const TNames names = {"img10.jpg", "b.png", "img2.jpg", "img1.jpg", "A.jpg"};
  // Compared as texts, 10000 would come before 35; as numbers it comes last. The two items of 900
  // show whether ties keep their order: b.png stays ahead of img1.jpg in both directions, so
  // descending is not the ascending result reversed.
  const std::vector<std::int64_t> sizes = {1200, 900, 35, 900, 10000};
  struct Case {
    TColumnKind kind;
    bool descending;
    bool sortable;
    TNames expected;
  } cases[] = {
      {TColumnKind::Name, false, true, {"A.jpg", "b.png", "img1.jpg", "img2.jpg", "img10.jpg"}},  // letter case ignored
      {TColumnKind::Name, true, true, {"img10.jpg", "img2.jpg", "img1.jpg", "b.png", "A.jpg"}},
      // Byte counts as numbers; equal keys keep their order in both directions.
      {TColumnKind::Size, false, true, {"img2.jpg", "b.png", "img1.jpg", "img10.jpg", "A.jpg"}},
      {TColumnKind::Size, true, true, {"A.jpg", "img10.jpg", "b.png", "img1.jpg", "img2.jpg"}},
      {TColumnKind::Extension, true, true, {"b.png", "img10.jpg", "img2.jpg", "img1.jpg", "A.jpg"}},
      {TColumnKind::NewName, false, false, names},
      {TColumnKind::Error, true, false, names},
  };
  for (const Case& c : cases) {
    // One number per case: twice the column kind, plus 1 when descending.
    SCOPED_TRACE(static_cast<int>(c.kind) * 2 + c.descending);
    MakeList(names, {}, sizes);
    // For a column that cannot be sorted the call returns false and leaves the list as it was.
    EXPECT_EQ(SortByColumn(list_, TColumn(c.kind), c.descending), c.sortable);
    EXPECT_EQ(Names(), c.expected);
  }
}

TEST_F(ItemSortTest, ByTagInNaturalOrder) {
  // Each name is the item's starting place, so the expected lists read as positions: File1 (2) and
  // file1 (5) tie and stay 2, 5 in both directions. With such keys std::sort would have undefined
  // behaviour, so a change of algorithm must still give exactly these orders.
  const TNames names = {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"};
  // No strict weak order holds for these keys (img010 ties with img10, a2 and A10 compare as plain texts).
  const TNames keys = {"file10", "File1", "img010", "file2", "file1", "img10", "a2", "A10"};
  struct Case {
    const char* tagText;
    bool descending;
    TNames expected;
  } cases[] = {
      {"<zzkey>", false, {"8.jpg", "7.jpg", "2.jpg", "5.jpg", "4.jpg", "1.jpg", "3.jpg", "6.jpg"}},
      {"<ZZKEY>", true, {"3.jpg", "6.jpg", "1.jpg", "4.jpg", "2.jpg", "5.jpg", "7.jpg", "8.jpg"}},
      // Text around the tag and item index 0 for every item.
      {"x-<zzkey>", false, {"8.jpg", "7.jpg", "2.jpg", "5.jpg", "4.jpg", "1.jpg", "3.jpg", "6.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tagText);
    MakeList(names, keys);
    SortByTag(list_, c.tagText, c.descending, {});
    EXPECT_EQ(Names(), c.expected);
  }
}

TEST_F(ItemSortTest, ByTagReadsEachKeyOnce) {
  MakeList({"x.jpg"}, {"k"});
  TBatchRunContext context;
  TTagParser& parser = context.TagParser();
  parser.ParseTags(parser.PrepareTags("<zzkey>"), 0, list_.GetItem(0));
  // One parse may read the key more than once, so the number for a single item is measured first
  // and used as the unit below.
  const int readsPerItem = keyReads_;
  // With a unit of 0 the final comparison would expect 0 reads and prove nothing.
  ASSERT_GT(readsPerItem, 0);

  TNames names, keys;
  for (int i = 0; i < 200; ++i) {
    names.push_back("n" + std::to_string(i) + ".jpg");
    // 37 and 200 share no factor, so k0 to k199 each occur once, in scattered order. Item 27 gets
    // 27 * 37 = 999, and 999 % 200 = 199. In plain text order k99 would be last instead.
    keys.push_back("k" + std::to_string((i * 37) % 200));
  }
  MakeList(names, keys);
  // Takes out the reads of the measurement above.
  keyReads_ = 0;
  SortByTag(list_, "<zzkey>", false, {});
  // Reading keys inside the comparisons would give far more, as sorting 200 scattered items takes
  // many comparisons per item.
  EXPECT_EQ(keyReads_, 200 * readsPerItem);
  EXPECT_EQ(list_.GetItem(0).Filename(), "/photos/n0.jpg");    // k0
  EXPECT_EQ(list_.GetItem(199).Filename(), "/photos/n27.jpg");  // k199
}

TEST_F(ItemSortTest, UnbalancedTagRaisesAndKeepsTheOrder) {
  const TNames names = {"b.jpg", "a.jpg"};
  for (const char* tagText : {"<zzkey", "zzkey>", "<<zzkey>"}) {
    SCOPED_TRACE(tagText);
    // The keys run against the list order, so a sort that went ahead in spite of the error would
    // swap the two items.
    MakeList(names, {"2", "1"});
    try {
      SortByTag(list_, tagText, false, {});
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), GetStatusText(kStatusInvalidTag));
    }
    EXPECT_EQ(Names(), names);
  }
}

}  // namespace
}  // namespace qorv
