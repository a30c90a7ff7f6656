#pragma once
// The pages of the user guide that the help commands open, one row per help keyword. The guide ships with the
// program (GetAppFilePath(TAppFileKind::UserGuideFolder)); the install check opens every row's page and anchor, so
// a keyword gets its row here before any window uses it.

#include <span>
#include <string>
#include <string_view>

namespace qorv {

struct THelpTarget {
  const char* Keyword;
  const char* Page;  // a file of the guide, with "#" and the anchor of its section where there is one
};

inline constexpr char kUserGuideStartPage[] = "index.html";

std::span<const THelpTarget> HelpTargets();

// The page of Keyword; the start page for a keyword outside the table, so that help never opens a missing page.
std::string HelpPage(std::string_view keyword);

}  // namespace qorv
