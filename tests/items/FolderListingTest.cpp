#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Regex.h"
#include "items/FolderListing.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::NewTempDir;
using test::ReadFileBytes;
using test::WriteFileBytes;
using Names = std::vector<std::string>;

// The paths of List relative to Root.
Names Relative(const fs::path& root, const Names& list) {
  Names names;
  for (const std::string& path : list) names.push_back(fs::path(path).lexically_relative(root).string());
  return names;
}

Names ListedFiles(const fs::path& root, bool recursive, const Names& masks, const std::string& regex = {},
                  bool invert = false) {
  Names result;
  ListFiles(root.string(), recursive, result, masks, regex, invert);
  return Relative(root, result);
}

TEST(FolderListing, MasksIgnoreCaseAndSeeNamesWithoutExtensionWithADot) {
  const fs::path dir = NewTempDir();
  for (const char* name : {"photo.jpg", "B.JPG", "noext", "doc.txt", "x.lnk", "y.LNK", "trailing."})
    WriteFileBytes(dir / name, "x");
  struct Case {
    Names masks;
    Names expected;
  } cases[] = {
      {{"*.*"}, {"B.JPG", "doc.txt", "noext", "photo.jpg", "trailing."}},
      {{"*"}, {"B.JPG", "doc.txt", "noext", "photo.jpg", "trailing."}},
      {{"*.jpg"}, {"B.JPG", "photo.jpg"}},
      {{"*."}, {"noext", "trailing."}},
      {{"*.lnk"}, {}},
      {{"*.txt", "*.jpg"}, {"B.JPG", "doc.txt", "photo.jpg"}},  // natural order, not mask order
      {{"[!p]*.jpg"}, {"B.JPG"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.masks));
    EXPECT_EQ(ListedFiles(dir, false, c.masks), c.expected);
  }
}

// a1.txt a2.txt a10.txt link-to-file.txt, sub1/x.txt sub1/deep/w.txt sub2/z.txt sub10/y.txt, hidden entries and a
// link to a folder that loops back to the root.
fs::path MakeTree() {
  const fs::path dir = NewTempDir("tree");
  for (const char* name : {"a2.txt", "a10.txt", "a1.txt", "sub2/z.txt", "sub10/y.txt", "sub1/x.txt",
                           "sub1/deep/w.txt", ".hidden.txt", ".git/config.txt", "sub1/.h/v.txt"})
    WriteFileBytes(dir / name, "x");
  fs::create_directory_symlink(dir, dir / "loop");
  fs::create_symlink(dir / "a1.txt", dir / "link.txt");
  fs::create_symlink(dir / "missing", dir / "dangling");
  return dir;
}

TEST(FolderListing, TreeListsOwnFilesFirstInNaturalOrderWithoutHiddenOrLinkedFolders) {
  const fs::path dir = MakeTree();
  EXPECT_EQ(ListedFiles(dir, false, {"*.txt"}), (Names{"a1.txt", "a2.txt", "a10.txt", "link.txt"}));
  EXPECT_EQ(ListedFiles(dir, true, {"*.txt"}), (Names{"a1.txt", "a2.txt", "a10.txt", "link.txt", "sub1/x.txt",
                                                      "sub1/deep/w.txt", "sub2/z.txt", "sub10/y.txt"}));
  EXPECT_EQ(ListedFiles(dir, false, {"*"}), (Names{"a1.txt", "a2.txt", "a10.txt", "dangling", "link.txt"}));

  Names folders;
  ListSubFolders(dir.string(), folders, false);
  EXPECT_EQ(Relative(dir, folders), (Names{"loop", "sub1", "sub2", "sub10"}));
  folders.clear();
  ListSubFolders(dir.string(), folders, true);
  EXPECT_EQ(Relative(dir, folders), (Names{"loop", "sub1", "sub1/deep", "sub2", "sub10"}));

  int files = -1, dirs = -1;
  CountFilesAndFolders(dir.string(), files, dirs);
  EXPECT_EQ(files, 5);  // a1 a2 a10 link dangling
  EXPECT_EQ(dirs, 4);   // loop sub1 sub2 sub10

  EXPECT_EQ(GetFirstFile(dir.string()), (dir / "a1.txt").string());
  // The starting folder itself may be a link.
  EXPECT_EQ(GetFirstFile((dir / "loop").string()), (dir / "loop" / "a1.txt").string());
}

// A listing hands on every name of each folder it read, hidden ones, folders and names outside the masks
// included, and the names stand for those folders from then on: a file made afterwards is not seen. A folder
// that was not read is asked on the disk. Its counts are those that counting the folder gives.
TEST(FolderListing, ListingHandsOnTheNamesOfEachFolderRead) {
  const fs::path dir = MakeTree();
  Names result;
  TFolderNames listed;
  TFolderCountCache counts;
  ListFiles(dir.string(), true, result, {"*.jpg"}, {}, false, &listed, &counts);
  EXPECT_EQ(counts.size(), 5u);  // the start, sub1, sub1/deep, sub2, sub10; the loop is read once
  for (const auto& [folder, count] : counts) {
    int files = -1, dirs = -1;
    CountFilesAndFolders(folder, files, dirs);
    EXPECT_EQ(std::pair(count.Files, count.Dirs), std::pair(files, dirs)) << folder;
  }
  EXPECT_EQ(counts.count(dir.string() + "/sub1/"), 1u);
  WriteFileBytes(dir / "later.txt", "x");
  WriteFileBytes(dir / "sub1/later.txt", "x");
  for (const char* name : {"a1.txt", ".hidden.txt", ".git", "dangling", "loop", "sub1", "sub1/.h", "sub1/deep/w.txt",
                           "sub10/y.txt", ".git/config.txt"})
    EXPECT_TRUE(listed.PathExists((dir / name).string())) << name;
  for (const char* name : {"later.txt", "sub1/later.txt", "A1.TXT", "none.txt"})
    EXPECT_FALSE(listed.PathExists((dir / name).string())) << name;
}

TEST(FolderListing, UnreadableFoldersListNothing) {
  const fs::path dir = NewTempDir();
  WriteFileBytes(dir / "file.txt", "x");
  for (const std::string& folder : {(dir / "missing").string(), (dir / "file.txt").string(), std::string()}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(ListedFiles(folder, true, {"*"}).empty());
    Names folders;
    ListSubFolders(folder, folders, true);
    EXPECT_TRUE(folders.empty());
    EXPECT_EQ(GetFirstFile(folder), "");
    int files = -1, dirs = -1;
    CountFilesAndFolders(folder, files, dirs);
    EXPECT_EQ(files + dirs, 0);
  }
}

TEST(FolderListing, NamesThatAreNotUtf8AreListedForTheItemsToRefuse) {
  const fs::path dir = NewTempDir();
  WriteFileBytes(dir / "good.txt", "x");
  WriteFileBytes(dir / "bad\xFF.txt", "x");
  WriteFileBytes(dir / "bad\xFE" / "inner.txt", "x");
  EXPECT_EQ(ListedFiles(dir, true, {"*"}), (Names{"bad\xFF.txt", "good.txt", "bad\xFE/inner.txt"}));
  Names folders;
  ListSubFolders(dir.string(), folders, true);
  EXPECT_EQ(folders, Names{(dir / "bad\xFE").string()});
  int files = 0, dirs = 0;
  CountFilesAndFolders(dir.string(), files, dirs);
  EXPECT_EQ(files, 2);
  EXPECT_EQ(dirs, 1);
}

TEST(FolderListing, RegexFilterMatchesAnywhereInTheNameAndCanBeInverted) {
  const fs::path dir = NewTempDir();
  for (const char* name : {"IMG_1.jpg", "img_2.jpg", "DSC_3.jpg", "xIMG.jpg", "IMG_4.png"})
    WriteFileBytes(dir / name, "x");
  EXPECT_EQ(ListedFiles(dir, false, {"*.jpg"}, "^IMG"), Names{"IMG_1.jpg"});
  EXPECT_EQ(ListedFiles(dir, false, {"*.jpg"}, "^IMG", true), (Names{"DSC_3.jpg", "img_2.jpg", "xIMG.jpg"}));
  EXPECT_EQ(ListedFiles(dir, false, {"*.jpg"}, "IMG"), (Names{"IMG_1.jpg", "xIMG.jpg"}));

  // A bad filter fails only once a file reaches it.
  EXPECT_THROW(ListedFiles(dir, false, {"*"}, "(IMG"), ERegexError);
  EXPECT_TRUE(ListedFiles(dir, false, {"*.gif"}, "(IMG").empty());
  EXPECT_TRUE(ListedFiles(NewTempDir(), false, {"*"}, "(IMG").empty());
}

}  // namespace
}  // namespace qorv
