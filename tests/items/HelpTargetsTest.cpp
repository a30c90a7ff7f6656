/*
 * Checks that the help keywords and the user guide agree in both directions. Targets from
 * HelpTargets() and links scraped from the guide's HTML both end in PageExists, which looks for
 * the file and then for the anchor in its text. GuideFolder decides which copy of the guide is
 * read. Nothing is shared between the tests except the guide on disk.
 */
#include "items/HelpTargets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/MethodRegistry.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// The guide as the install check installed it, else its sources (the install copies them unchanged).
fs::path GuideFolder() {
  // A variable that is set but empty counts as unset, so the sources are used then.
  if (const char* installed = std::getenv("QORV_INSTALLED_GUIDE"); installed && *installed) return installed;
  return fs::path(QORV_TEST_SOURCE_DIR) / ".." / "docs";
}

// Whether Page ("file.html" or "file.html#anchor") names a file of Folder that holds the anchor.
::testing::AssertionResult PageExists(const fs::path& folder, const std::string& page) {
  const std::size_t hash = page.find('#');
  // Without a '#', hash is npos and substr(0, npos) keeps the whole name.
  const fs::path file = folder / page.substr(0, hash);
  if (!fs::is_regular_file(file)) return ::testing::AssertionFailure() << file << " is missing";
  if (hash == std::string::npos) return ::testing::AssertionSuccess();
  const std::string anchor = page.substr(hash + 1);
  // The match is on plain text, so an anchor counts only when written exactly as id="name" with
  // double quotes.
  if (test::ReadFileBytes(file).find("id=\"" + anchor + "\"") == std::string::npos)
    return ::testing::AssertionFailure() << file << " has no anchor \"" << anchor << "\"";
  return ::testing::AssertionSuccess();
}

TEST(HelpTargets, EveryTargetIsAPageOfTheGuide) {
  const fs::path folder = GuideFolder();
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_TRUE(PageExists(folder, kUserGuideStartPage));
  std::set<std::string> keywords;
  for (const THelpTarget& target : HelpTargets()) {
    // insert reports false in second when the keyword is already in the set, which exposes a
    // duplicate.
    EXPECT_TRUE(keywords.insert(target.Keyword).second) << "twice: " << target.Keyword;
    EXPECT_TRUE(PageExists(folder, target.Page)) << target.Keyword;
  }
}

TEST(HelpTargets, EveryMethodHasItsOwnSection) {
  for (const TMethodClass& method : MethodClasses()) {
    EXPECT_EQ(HelpPage(std::string("method_") + method.Id), std::string("methods.html#method_") + method.Id);
  }
  // Unknown and empty keywords fall back to the start page instead of failing.
  EXPECT_EQ(HelpPage("no_such_keyword"), kUserGuideStartPage);
  EXPECT_EQ(HelpPage(""), kUserGuideStartPage);
}

// The guide's own links and pictures point inside the guide: a reader who follows one offline finds the page.
TEST(HelpTargets, LinksInsideTheGuideResolve) {
  const fs::path folder = GuideFolder();
  const std::regex reference(R"re((?:href|src)="([^"]*)")re");
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // The iterator does not descend, so pages in subfolders are not scanned, though links to them
    // are still resolved.
    if (entry.path().extension() != ".html") continue;
    const std::string text = test::ReadFileBytes(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
      std::string target = (*it)[1];
      if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) continue;
      // A link of "#top" in a.html becomes "a.html#top", the form PageExists expects.
      if (target.starts_with("#")) target = entry.path().filename().string() + target;
      EXPECT_TRUE(PageExists(folder, target)) << "in " << entry.path().filename();
      ++checked;
    }
  }
  // Without this, a guide with no matching links would pass without a single check.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace qorv
