/*
 * Maps help keywords to pages of the user guide through one constant table. HelpTargets hands out
 * the whole table for walking its rows, while HelpPage searches it for a single keyword. Both read
 * the same rows, so a row added to the table reaches both without further changes.
 */
#include "items/HelpTargets.h"

#include <algorithm>

namespace qorv {

namespace {

// A keyword is found only by the exact spelling in its row, so changing one here means changing it
// wherever it is passed in. Rows are searched from the top and need no sorting.
constexpr THelpTarget kTargets[] = {
    {"gettingstarted", "index.html#gettingstarted"},
    {"about", "index.html#about"},
    {"addfolder", "index.html#addfolder"},
    {"columns", "index.html#columns"},
    {"csvimport", "index.html#csvimport"},
    {"csvimportdata", "index.html#csvimportdata"},
    {"undo", "index.html#undo"},
    {"write_metadata", "index.html#write_metadata"},
    {"settings", "index.html#settings"},
    {"settings_environment", "index.html#settings_environment"},
    {"settings_program", "index.html#settings_program"},
    {"settings_renaming", "index.html#settings_renaming"},
    {"settings_mediafiles", "index.html#settings_mediafiles"},
    {"batchmethod_condition", "methods.html#batchmethod_condition"},
    {"scriptwindow", "methods.html#scriptwindow"},
    {"regular_expresions", "methods.html#regular_expresions"},
    {"method_add", "methods.html#method_add"},
    {"method_remove", "methods.html#method_remove"},
    {"method_replace", "methods.html#method_replace"},
    {"method_newcase", "methods.html#method_newcase"},
    {"method_newname", "methods.html#method_newname"},
    {"method_renumber", "methods.html#method_renumber"},
    {"method_swap", "methods.html#method_swap"},
    {"method_trim", "methods.html#method_trim"},
    {"method_move", "methods.html#method_move"},
    {"method_list", "methods.html#method_list"},
    {"method_listreplace", "methods.html#method_listreplace"},
    {"method_removepattern", "methods.html#method_removepattern"},
    {"method_timestamp", "methods.html#method_timestamp"},
    {"method_script", "methods.html#method_script"},
    {"tags", "tags.html"},
    {"tags_default", "tags.html#tags_default"},
    {"tags_advanced", "tags.html#tags_advanced"},
    {"tags_datetime", "tags.html#tags_datetime"},
    {"tags_image", "tags.html#tags_image"},
    {"tags_video", "tags.html#tags_video"},
    {"tags_docs", "tags.html#tags_docs"},
    {"tags_audio", "tags.html#tags_audio"},
    {"tags_gps", "tags.html#tags_gps"},
    {"tags_filesize", "tags.html#tags_filesize"},
    {"tags_checksum", "tags.html#tags_checksum"},
    {"tags_exe", "tags.html#tags_exe"},
};

}  // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const THelpTarget> HelpTargets() { return kTargets; }

std::string HelpPage(std::string_view keyword) {
  // The comparison is by text, not by pointer, and minds letter case: "tags" finds tags.html, but
  // "Tags" finds no row and gives the start page.
  const auto* row = std::find_if(std::begin(kTargets), std::end(kTargets),
                                 [keyword](const THelpTarget& t) { return keyword == t.Keyword; });
  return row == std::end(kTargets) ? kUserGuideStartPage : row->Page;
}

}  // namespace qorv
