#include "items/BatchList.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/Errors.h"
#include "base/Regex.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

// Extensions the reader table gives kinds to without our own reader: images, video and audio.
TRenInfo& AddFile(TBatchList& list, const std::string& path) {
  return list.Add(std::make_unique<TRenInfo>(path, true));
}

std::vector<std::string> Leaders(const TBatchList& list) {
  std::vector<std::string> result;
  for (const TPairGroup* group : list.PairGroups()) result.push_back(group->Members.front()->Filename());
  return result;
}

TEST(BatchList, PairGroupsChooseLeaderAndFlags) {
  struct Case {
    std::vector<std::string> paths;
    std::string leader;
  } cases[] = {
      {{"/p/IMG_1.CR2", "/p/img_1.jpg"}, "/p/img_1.jpg"},           // the image added last leads
      {{"/p/clip.mp4", "/p/clip.jpg"}, "/p/clip.mp4"},              // a video keeps the lead
      {{"/p/clip.jpg", "/p/clip.mp4"}, "/p/clip.mp4"},              // and takes it
      {{"/p/song.txt", "/p/song.mp3", "/p/song.jpg"}, "/p/song.mp3"},  // audio before images
      {{"/p/a.txt", "/p/a.doc"}, "/p/a.txt"},                       // neither: the first added
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leader);
    TBatchList list;
    for (const auto& path : c.paths) AddFile(list, path);
    ASSERT_EQ(list.PairGroups().size(), 1u);
    EXPECT_EQ(Leaders(list), std::vector<std::string>{c.leader});
    const TRenInfo* leader = list.PairGroups().front()->Members.front();
    for (const TRenInfo* item : list.Items()) {
      EXPECT_EQ(item->FIsPairMember, item != leader && leader->IsMedia()) << item->Filename();
    }
    EXPECT_EQ(list.GetCount(), static_cast<int>(c.paths.size()));
  }
}

TEST(BatchList, SeparateFoldersAndNamesMakeSeparateGroups) {
  TBatchList list;
  AddFile(list, "/p/a.jpg");
  AddFile(list, "/q/a.cr2");
  AddFile(list, "/p/ab.cr2");
  EXPECT_TRUE(list.PairGroups().empty());
  for (const TRenInfo* item : list.Items()) EXPECT_FALSE(item->FIsPairMember) << item->Filename();
}

TEST(BatchList, RefusesListedPathsExactlyLeavingListUnchanged) {
  TBatchList list;
  AddFile(list, "/p/a.txt");
  try {
    AddFile(list, "/p/a.txt");
    FAIL() << "not refused";
  } catch (const EAlreadyInListException& e) {
    EXPECT_STREQ(e.what(), "File already in list");
  }
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(list.PairGroups().empty());

  // Another letter case is another file on Linux; it joins the pair group of its name.
  TRenInfo& other = AddFile(list, "/p/A.txt");
  EXPECT_EQ(list.GetCount(), 2);
  ASSERT_EQ(list.PairGroups().size(), 1u);
  EXPECT_EQ(list.PairGroups().front()->Members.size(), 2u);
  list.Delete(other);
  EXPECT_THROW(AddFile(list, "/p/a.txt"), EAlreadyInListException);
  AddFile(list, "/p/A.txt");
}

TEST(BatchList, RefusesNamesThatAreNotUtf8WithReadableMessage) {
  TBatchList list;
  try {
    AddFile(list, "/p/caf\xE9.txt");
    FAIL() << "not refused";
  } catch (const EInvalidFileNameException& e) {
    EXPECT_STREQ(e.what(), "File name is not valid UTF-8: /p/caf\\xE9.txt");
  }
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.PairGroups().empty());
  AddFile(list, "/p/caf\xC3\xA9.txt");  // the same name in UTF-8 is fine
  EXPECT_EQ(list.GetCount(), 1);
}

// The system reads a path only up to its first zero byte: "a\0-b.txt" would be the existing "a". Every way into
// the list refuses it before the disk is asked, and says why.
TEST(BatchList, EveryWayInRefusesAPathHoldingAZeroByte) {
  const auto dir = test::NewTempDir();
  test::WriteFileBytes(dir / "a", "x");
  const std::string path = (dir / "a").string() + std::string("\0-b.txt", 7);
  const std::string message = "File name holds a zero byte: " + (dir / "a").string() + "\\0-b.txt";
  std::vector<std::string> skipped;
  const auto onSkipped = [&](const EInvalidFileNameException& e) { skipped.push_back(e.what()); };
  const std::vector<std::function<void(TBatchList&)>> ways = {
      [&](TBatchList& list) { AddFile(list, path); },
      [&](TBatchList& list) { list.AddFile(path); },
      [&](TBatchList& list) { list.AddFolder(path); },
      [&](TBatchList& list) { list.AddPaths({path}, false, onSkipped); },
      [&](TBatchList& list) { list.AddFiles({path}, onSkipped); },
      [&](TBatchList& list) { list.AddFolders({path}, onSkipped); },
  };
  for (std::size_t way = 0; way < ways.size(); ++way) {
    SCOPED_TRACE(way);
    TBatchList list;
    skipped.clear();
    try {
      ways[way](list);
      ASSERT_EQ(skipped, std::vector<std::string>{message});
    } catch (const EZeroBytePathException& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(list.GetCount(), 0);
  }
}

TEST(BatchList, RemovalRecomputesEveryMemberAndDropsEmptyGroups) {
  TBatchList list;
  TRenInfo& txt = AddFile(list, "/p/x.txt");
  TRenInfo& doc = AddFile(list, "/p/x.doc");
  TRenInfo& jpg = AddFile(list, "/p/x.jpg");
  ASSERT_EQ(Leaders(list), std::vector<std::string>{"/p/x.jpg"});
  EXPECT_TRUE(doc.FIsPairMember);
  EXPECT_TRUE(txt.FIsPairMember);

  // With the image leader gone the text file leads, so no member is a secondary pair member any more.
  std::unique_ptr<TRenInfo> removed = list.Remove(jpg);
  ASSERT_EQ(removed.get(), &jpg);
  EXPECT_FALSE(removed->FIsPairMember);
  EXPECT_EQ(Leaders(list), std::vector<std::string>{"/p/x.txt"});
  EXPECT_FALSE(txt.FIsPairMember);
  EXPECT_FALSE(doc.FIsPairMember);

  // The removed path may be added again.
  list.Add(std::move(removed));
  EXPECT_EQ(Leaders(list), std::vector<std::string>{"/p/x.jpg"});

  list.Delete(txt);
  list.Delete(doc);
  list.Delete(*list.Items().front());
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.PairGroups().empty());
}

// Many groups, some of them pairs, thinned out in one pass and one by one: every path left is still found (and
// refused when added again), every path gone can come back, and the pairs keep their flags (the raw file, an
// image added last, leads).
TEST(BatchList, GroupsStayFoundThroughManyRemovals) {
  TBatchList list;
  constexpr int kCount = 3000;
  for (int i = 0; i < kCount; ++i) {
    AddFile(list, fmt::format("/p/{}.jpg", i));
    if (i % 5 == 0) AddFile(list, fmt::format("/p/{}.CR2", i));
  }
  const auto gone = [](const TRenInfo& item) { return std::stoi(std::string(item.Name())) % 3 == 0; };
  list.DeleteIf([&](const TRenInfo& item) { return gone(item) && item.Extension() == ".jpg"; });
  while (TRenInfo* const* found = [&]() -> TRenInfo* const* {
           for (TRenInfo* const& item : list.Items())
             if (gone(*item)) return &item;
           return nullptr;
         }())
    list.Delete(**found);
  for (const TRenInfo* item : list.Items()) {
    EXPECT_THROW(AddFile(list, item->Filename()), EAlreadyInListException) << item->Filename();
    const int number = std::stoi(std::string(item->Name()));
    EXPECT_EQ(item->FIsPairMember, number % 5 == 0 && item->Extension() == ".jpg") << item->Filename();
  }
  // Of the pairs (every fifth number) those of every third number went.
  EXPECT_EQ(list.PairGroups().size(), 400u);
  EXPECT_EQ(list.GetCount(), 2000 + 400);
  for (int i = 0; i < kCount; i += 3) AddFile(list, fmt::format("/p/{}.jpg", i));
  EXPECT_EQ(list.GetCount(), kCount + 400);
}

TEST(BatchList, MoveCountsAndExtensions) {
  TBatchList list;
  TRenInfo& a = AddFile(list, "/p/a.jpg");
  TRenInfo& b = AddFile(list, "/p/b.jpg");
  AddFile(list, "/p/c.jpg");
  EXPECT_TRUE(list.AllSameExtension());
  list.Move(0, 2);
  EXPECT_EQ(&list.GetItem(2), &a);
  list.Move(0, 3);  // out of range: nothing
  EXPECT_EQ(&list.GetItem(0), &b);
  b.FMarked = false;
  EXPECT_EQ(list.GetMarkedCount(), 2);
  AddFile(list, "/p/d.JPG");
  EXPECT_FALSE(list.AllSameExtension());
}

TEST(BatchList, MarkByMask) {
  struct Case {
    bool unmark, invert, isRegex;
    std::string mask;
    std::string expected;  // marks of a.txt, b.TXT, README, abc.jpg after starting from "0101"
  } cases[] = {
      {false, false, false, "txt", "1101"},      // *txt* also matches b.TXT; checked items stay checked
      {false, false, false, "*.", "0111"},       // README is tested as README.
      {false, false, false, "abc", "0101"},
      {false, true, false, "*.txt", "0111"},     // mark what does not match
      {true, false, false, "*.jpg", "0100"},     // unmark matching only
      {true, false, true, "^[ab]", "0000"},
      {false, false, true, "^RE", "0111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    TBatchList list;
    for (const char* path : {"/p/a.txt", "/p/b.TXT", "/p/README", "/p/abc.jpg"}) AddFile(list, path);
    list.GetItem(0).FMarked = false;
    list.GetItem(2).FMarked = false;
    list.MarkByMask(c.unmark, c.invert, c.mask, c.isRegex);
    std::string marks;
    for (const TRenInfo* item : list.Items()) marks += item->FMarked ? '1' : '0';
    EXPECT_EQ(marks, c.expected);
  }
}

TEST(BatchList, BadRegexChangesNoFlag) {
  TBatchList list;
  AddFile(list, "/p/a.txt").FMarked = false;
  EXPECT_THROW(list.MarkByMask(false, true, "(", true), ERegexError);
  EXPECT_FALSE(list.GetItem(0).FMarked);
}

TEST(BatchList, RearrangeTakesOnlyAPermutation) {
  TBatchList list;
  for (const char* name : {"/a/x.jpg", "/a/y.jpg", "/a/z.jpg"}) list.Add(std::make_unique<TRenInfo>(name, true));
  const std::vector<std::vector<std::size_t>> bad = {{0, 1}, {0, 1, 1}, {0, 1, 3}, {0, 1, 2, 0}};
  for (const auto& order : bad) EXPECT_THROW(list.Rearrange(order), Exception);
  EXPECT_EQ(list.GetItem(0).Filename(), "/a/x.jpg");
  const std::vector<std::size_t> order = {2, 0, 1};
  list.Rearrange(order);
  EXPECT_EQ(list.GetItem(0).Filename(), "/a/z.jpg");
  EXPECT_EQ(list.GetItem(2).Filename(), "/a/y.jpg");
}

// Records every notice as "kind first count to", before ("-") and after ("+"), with the count the list had.
class TRecorder : public TBatchListObserver {
 public:
  explicit TRecorder(const TBatchList& list) : list_(list) {}
  void ListChanging(const TBatchListChange& c) override { Log('-', c); }
  void ListChanged(const TBatchListChange& c) override { Log('+', c); }
  std::vector<std::string> log;

 private:
  void Log(char when, const TBatchListChange& c) {
    static const char* const kKinds[] = {"insert", "remove", "move", "rearrange", "clear", "removemany"};
    log.push_back(std::string(1, when) + kKinds[static_cast<int>(c.Kind)] + " " + std::to_string(c.First) + " " +
                  std::to_string(c.Count) + " " + std::to_string(c.To) + " n=" + std::to_string(list_.GetCount()));
  }
  const TBatchList& list_;
};

TEST(BatchList, ObserverHearsEveryChangeWithTheCountsAroundIt) {
  const auto dir = test::NewTempDir();
  const auto path = [&dir](const char* name) {
    test::WriteFileBytes(dir / name, name);
    return (dir / name).string();
  };
  TBatchList list;
  TRecorder rec(list);
  list.SetObserver(&rec);
  AddFile(list, path("a.txt"));
  int skipped = 0;
  EXPECT_EQ(list.AddPaths({path("b.txt"), path("bad\xFF.txt"), (dir / "none.txt").string(), path("c.txt")}, false,
                          [&](const EInvalidFileNameException&) { ++skipped; }),
            1);
  EXPECT_EQ(skipped, 2);
  list.Move(0, 2);
  const std::vector<std::size_t> order = {2, 1, 0};
  list.Rearrange(order);
  EXPECT_THROW(list.Rearrange(std::vector<std::size_t>{0}), Exception);  // refused before any notice
  list.Delete(list.GetItem(1));
  EXPECT_THROW(list.AddPaths({path("d.txt"), path("a.txt"), path("e.txt")}, false, nullptr), EAlreadyInListException);
  list.Clear();
  const std::vector<std::string> expected = {
      "+insert 0 1 0 n=1",    "+insert 1 2 0 n=3",    "-move 0 1 2 n=3",  "+move 0 1 2 n=3",
      "-rearrange 0 0 0 n=3", "+rearrange 0 0 0 n=3", "-remove 1 1 0 n=3", "+remove 1 1 0 n=2",
      "+insert 2 1 0 n=3",  // the item before the listed one stays and is announced
      "-clear 0 0 0 n=3",     "+clear 0 0 0 n=0",
  };
  EXPECT_EQ(rec.log, expected);
  list.SetObserver(nullptr);
  AddFile(list, "/p/z.txt");
  EXPECT_EQ(rec.log.size(), expected.size());
}

// One pass for scattered items: the rest keep their order, pair groups follow, one notice around it all.
TEST(BatchList, DeleteIfRemovesScatteredItemsInOneChange) {
  TBatchList list;
  TRecorder rec(list);
  for (const char* path : {"/p/a.txt", "/p/x.jpg", "/p/b.txt", "/p/x.cr2", "/p/c.txt", "/p/y.jpg"})
    AddFile(list, path);
  list.SetObserver(&rec);
  EXPECT_EQ(list.DeleteIf([](const TRenInfo&) { return false; }), 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(list.DeleteIf([](const TRenInfo& item) {
    return item.Filename() == "/p/a.txt" || item.Filename() == "/p/x.jpg" || item.Filename() == "/p/y.jpg";
  }), 3);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"-removemany 0 3 0 n=6", "+removemany 0 3 0 n=3"}));
  std::vector<std::string> left;
  for (const TRenInfo* item : list.Items()) left.push_back(item->Filename());
  EXPECT_EQ(left, (std::vector<std::string>{"/p/b.txt", "/p/x.cr2", "/p/c.txt"}));
  EXPECT_TRUE(list.PairGroups().empty());  // x.cr2 is alone now
  EXPECT_FALSE(list.GetItem(1).FIsPairMember);
  EXPECT_THROW(AddFile(list, "/p/x.cr2"), EAlreadyInListException);
  list.SetObserver(nullptr);
}

TEST(BatchList, AddingAndAnalysingAreTwoSteps) {
  const auto dir = test::NewTempDir();
  test::WriteFileBytes(dir / "a.txt", "12345");
  test::WriteFileBytes(dir / "b.txt", "1");
  TBatchList list;
  const int first = list.AddPaths({(dir / "a.txt").string(), (dir / "b.txt").string()}, false, nullptr);
  EXPECT_EQ(list.GetItem(0).Size, -1);  // added, not yet analysed
  list.Analyse(first + 1, 5);           // a slice past the end stops at the end
  EXPECT_EQ(list.GetItem(0).Size, -1);
  EXPECT_EQ(list.GetItem(1).Size, 1);
  list.Analyse(first, 1);
  EXPECT_EQ(list.GetItem(0).Size, 5);
  // The one-step form still analyses what it added.
  test::WriteFileBytes(dir / "d.txt", "123");
  list.AddFiles({(dir / "d.txt").string()}, nullptr);
  EXPECT_EQ(list.GetItem(2).Size, 3);
}

// A long list is read in blocks, the next while the last one's items are made: each item still gets the facts of
// its own file, and a missing file is skipped at its place.
TEST(BatchList, ManyPathsGetTheFactsOfTheirOwnFiles) {
  const auto dir = test::NewTempDir();
  constexpr int kCount = 40000;
  std::vector<std::string> paths;
  std::vector<std::string> expectedSkips;
  for (int i = 0; i < kCount; ++i) {
    paths.push_back((dir / fmt::format("f{}.txt", i)).string());
    if (i % 9999 == 5) {
      expectedSkips.push_back(paths.back());
      continue;
    }
    const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, i % 7), 0);
    ::close(fd);
  }
  std::vector<std::string> skips;
  TBatchList list;
  list.AddFiles(paths, [&](const EInvalidFileNameException& e) {
    skips.push_back(e.what());
  });
  ASSERT_EQ(list.GetCount(), kCount - static_cast<int>(expectedSkips.size()));
  ASSERT_EQ(skips.size(), expectedSkips.size());
  for (std::size_t k = 0; k < skips.size(); ++k) EXPECT_NE(skips[k].find(expectedSkips[k]), std::string::npos);
  for (int i = 0, item = 0; i < kCount; ++i) {
    if (i % 9999 == 5) continue;
    const TRenInfo& added = list.GetItem(item++);
    ASSERT_EQ(added.Filename(), paths[static_cast<std::size_t>(i)]);
    ASSERT_EQ(added.Size, i % 7) << i;
  }
}

// A window's add: the facts it read are taken as they stand, a missing path stays, duplicates and bad names are
// told and passed over, and it may stop after any path.
TEST(BatchList, AddPathsTakesGivenFactsAndGoesOnPastRefusedPaths) {
  const auto dir = test::NewTempDir();
  test::WriteFileBytes(dir / "a.txt", "12345");
  const std::string a = (dir / "a.txt").string(), gone = (dir / "gone.txt").string();
  TPathInfo told;
  told.IsFile = true;
  told.Size = 42;
  TBatchList list;
  std::vector<std::string> paths = {a, gone, a, "/p/bad\xFF.txt", "/p/late.txt"};
  const std::vector<std::optional<TPathInfo>> infos = {told, std::nullopt, told, std::nullopt, std::nullopt};
  int duplicates = 0, skipped = 0, asked = 0;
  list.AddPaths(paths, {.WithFileFacts = true,
                        .Infos = infos,
                        .KeepMissing = true,
                        .OwnedByList = true,
                        .OnSkipped = [&](const EInvalidFileNameException&) { ++skipped; },
                        .OnDuplicate = [&] { ++duplicates; },
                        .GoOn = [&] { return ++asked < 4; }});
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetItem(0).Size, 42) << "the given facts, not a second look";
  EXPECT_EQ(list.GetItem(0).FOwnerList, &list);
  EXPECT_EQ(list.GetItem(1).Filename(), gone);
  EXPECT_EQ(list.GetItem(1).Size, 0);
  EXPECT_EQ(duplicates, 1);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(asked, 4) << "stopped before the last path";

  // Without those answers a missing path is skipped and a listed one ends the adding.
  TBatchList plain;
  EXPECT_EQ(plain.AddPaths({gone, a}, false, nullptr), 0);
  EXPECT_EQ(plain.GetCount(), 1);
  EXPECT_EQ(plain.GetItem(0).FOwnerList, nullptr);
  EXPECT_THROW(plain.AddPaths({a}, false, nullptr), EAlreadyInListException);
}

// Each list counts a folder once, until it is told the counts changed; another list counts for itself.
TEST(BatchList, FolderCountsBelongToTheList) {
  const auto dir = test::NewTempDir();
  test::WriteFileBytes(dir / "a.txt", "");
  test::WriteFileBytes(dir / "b.txt", "");
  TBatchList list;
  list.AddFiles({(dir / "a.txt").string()}, nullptr);
  EXPECT_EQ(list.GetItem(0).FilesInDir, 2);
  test::WriteFileBytes(dir / "c.txt", "");
  list.AddFiles({(dir / "b.txt").string()}, nullptr);
  EXPECT_EQ(list.GetItem(1).FilesInDir, 2);  // counted when a.txt was read

  TBatchList other;
  other.AddFiles({(dir / "c.txt").string()}, nullptr);
  EXPECT_EQ(other.GetItem(0).FilesInDir, 3);

  list.ClearFolderCounts();
  list.Analyse(0, 2);
  EXPECT_EQ(list.GetItem(0).FilesInDir, 3);
  EXPECT_EQ(list.GetItem(1).FilesInDir, 3);
}

}  // namespace
}  // namespace qorv
