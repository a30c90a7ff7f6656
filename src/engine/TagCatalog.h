#pragma once
// What the tag picker shows, written beside each row of the tag table: its pages, its lines, their syntax hints and
// help texts. The picker lays the lines out; this says which there are.

#include <string>
#include <vector>

namespace qorv {

class TResourceString;

// The picker's pages, in tab order.
enum TTagPage : int { tpFav, tpDefault, tpAdvanced, tpTime, tpImage, tpVideo, tpDoc, tpAudio, tpGPS, tpFilesize,
                      tpChecksum, tpExe, tpCount };

// One clickable line: Caption ("<Inc Nr>"), the text a click inserts, the description after the caption and the
// syntax shown as its hint.
struct TTagPickerLine {
  TTagPage Page;
  int Position;  // its place on the page
  std::string Caption;
  std::string Insert;  // empty: the caption
  const TResourceString* Description = nullptr;
  std::string Syntax;
  bool GapBefore = false;  // a gap to the group above it

  const std::string& InsertText() const { return Insert.empty() ? Caption : Insert; }
};

// One row of the tag table as the picker sees it: the names the row registers (without the blank-free aliases)
// and the lines it shows. A row without names holds metadata keys that the picker offers, which the parser finds
// through its metadata fallback.
struct TTagCatalogueRow {
  std::vector<std::string> Names;
  std::vector<TTagPickerLine> Lines;
};

// The rows in the order of the table.
const std::vector<TTagCatalogueRow>& TagCatalogue();
// Every picker line, by page and then by position.
const std::vector<TTagPickerLine>& TagPickerLines();

}  // namespace qorv
