/*
 * Fixes the rules for handling paths as text: splitting, changing extensions, joining, normalizing
 * and expanding. Only "/" separates folders; "\" is an ordinary character until UserPathToSlashes
 * converts it. Most checks are tables of input and expected output. Two lean on other functions
 * instead: expansion is compared with the real current folder, and the quick test for normal paths
 * with what NormalizePath returns.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Paths.h"

namespace qorv {
namespace {

TEST(Paths, SplitsFolderNameAndExtension) {
  struct Case {
    const char* in;
    const char* path;
    // Unlike path, this drops the final separator, except where the folder is the root or ends in
    // a run of separators.
    const char* dir;
    const char* name;
    const char* ext;
    const char* nameOnly;
  } cases[] = {
      {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt", "c"},
      {"c.tar.gz", "", "", "c.tar.gz", ".gz", "c.tar"},
      {"/c.txt", "/", "/", "c.txt", ".txt", "c"},
      {"/", "/", "/", "", "", ""},
      {"", "", "", "", "", ""},
      {"a//b", "a//", "a//", "b", "", "b"},  // a run of separators keeps its last one
      {"/a.d/b", "/a.d/", "/a.d", "b", "", "b"},  // a dot in the folder is no extension
      {"/a/.bashrc", "/a/", "/a", ".bashrc", ".bashrc", ""},
      {"name.", "", "", "name.", ".", "name"},
      {"a\\b.txt", "", "", "a\\b.txt", ".txt", "a\\b"},  // "\" is part of a Linux name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ExtractFilePath(c.in), c.path);
    EXPECT_EQ(ExtractFileDir(c.in), c.dir);
    EXPECT_EQ(ExtractFileName(c.in), c.name);
    EXPECT_EQ(ExtractFileExt(c.in), c.ext);
    EXPECT_EQ(ExtractFileNameOnly(c.in), c.nameOnly);
  }
}

TEST(Paths, ChangeFileExt) {
  EXPECT_EQ(ChangeFileExt("/a/b.txt", ".jpg"), "/a/b.jpg");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".jpg"), "/a.d/b.jpg");
  EXPECT_EQ(ChangeFileExt("/a/b.tar.gz", ""), "/a/b.tar");
  // The leading dot starts the extension, so the whole name is replaced.
  EXPECT_EQ(ChangeFileExt("/a/.bashrc", ".x"), "/a/.x");
}

TEST(Paths, TrailingDelimiterAndJoin) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  // An empty folder becomes the root here, while JoinPath below adds no separator to an empty
  // first part. Code that builds relative paths must not swap one for the other.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "");
  EXPECT_TRUE(IsAbsolutePath("/x"));
  EXPECT_FALSE(IsAbsolutePath("x/"));
  EXPECT_FALSE(IsAbsolutePath(""));
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b/c"), "/a/b/c");
  EXPECT_EQ(JoinPath("", "b"), "b");
  // An absolute second part discards the first.
  EXPECT_EQ(JoinPath("/a", "/b"), "/b");
}

// ".." at the root is dropped, but in a relative path it stays once nothing is left to cancel:
// "a/../.." gives "..". A trailing slash survives, so "a/.." gives "." and "a/../" gives "./".
TEST(Paths, NormalizePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/./b//c", "/a/b/c"}, {"/a/b/../c/", "/a/c/"}, {"/../..", "/"},       {"/a/../../b", "/b"},
      {"a/../..", ".."},       {"../a/./b", "../a/b"},  {"a/..", "."},         {"a/../", "./"},
      {"", ""},                {"//", "/"},             {"/a/b/..", "/a"},     {"./x", "x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizePath(in), out) << in;
}

TEST(Paths, ExpandFileNameUsesTheCurrentFolder) {
  const std::string current = std::filesystem::current_path().string();
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(ExpandFileName("x/../y.txt"), current + "/y.txt");
  // The trailing slash of the input is kept, and adding it through the helper still gives a single
  // "/" when the parent is the root.
  EXPECT_EQ(ExpandFileName("../"), IncludeTrailingPathDelimiter(ExtractFileDir(current)));
}

TEST(Paths, IsNormalAbsolutePathExactlyWhenNormalizingChangesNothing) {
  // Dots matter only as a whole component: "/..a", "/a." and "/..." are normal, "/a/." and "/a/.."
  // are not. Relative and empty paths must fail even where normalizing leaves them alone.
  const char* cases[] = {"/",      "/a",    "/a/b.txt", "/a/",   "//",     "/a//b", "/a/",   "/a//",
                         "/./a",   "/a/.",  "/a/..",    "/..a",  "/a./b",  "/.b/c", "a/b",   "",
                         "/a/../", "/a/b/", "/...",     "/a/./", "./a",    "/a b"};
  for (const char* path : cases)
    EXPECT_EQ(IsNormalAbsolutePath(path), IsAbsolutePath(path) && NormalizePath(path) == path) << path;
}

TEST(Paths, UserPathToSlashes) {
  EXPECT_EQ(UserPathToSlashes("..\\sub/x\\"), "../sub/x/");
  EXPECT_EQ(UserPathToSlashes("plain"), "plain");
}

}  // namespace
}  // namespace qorv
