/*
 * Turns an item into the texts that a list's columns show, and keeps the ordered set of columns. A
 * column's kind decides everything: its number indexes the caption table, picks the value in
 * GetValue and is what the JSON stores, so renumbering a kind would shift captions and misread
 * saved settings. A column list starts from a preset or a stored array and then hands out
 * references to columns it owns. Values are not cached here; each call reads the item again.
 */
#include "items/Column.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/ResourceStrings.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

// The second text is the English caption, from which ColumnKey derives its key: rewording "Created
// Date" would also change the key "createddate" that command lines use.
const TResourceString rsColumnNameError("column.columnnameerror", "Status");
const TResourceString rsColumnNameName("column.columnnamename", "Filename");
const TResourceString rsColumnNameNewName("column.columnnamenewname", "New Filename");
const TResourceString rsColumnNamePath("column.columnnamepath", "Path");
const TResourceString rsColumnNameNewPath("column.columnnamenewpath", "New Path");
const TResourceString rsColumnNameSize("column.columnnamesize", "Size");
const TResourceString rsColumnNameCreatedDate("column.columnnamecreateddate", "Created Date");
const TResourceString rsColumnNameNewCreatedDate("column.columnnamenewcreateddate", "New Created Date");
const TResourceString rsColumnNameModifiedDate("column.columnnamemodifieddate", "Modified Date");
const TResourceString rsColumnNameNewModifiedDate("column.columnnamenewmodifieddate", "New Modified Date");
const TResourceString rsColumnNameExt("column.columnnameext", "Extension");
const TResourceString rsColumnNameIndex("column.columnnameindex", "Index");

// Indexed by kind; null where the caption is empty or the field.
const TResourceString* const kCaptions[kColumnKindCount] = {
    nullptr,                   nullptr,                      nullptr,
    nullptr,                   &rsColumnNameError,           &rsColumnNameName,
    &rsColumnNameNewName,      &rsColumnNamePath,            &rsColumnNameNewPath,
    &rsColumnNameSize,         &rsColumnNameCreatedDate,     &rsColumnNameNewCreatedDate,
    &rsColumnNameModifiedDate, &rsColumnNameNewModifiedDate, &rsColumnNameExt,
    &rsColumnNameIndex,
};

}  // namespace

TColumn::TColumn(TColumnKind kind, std::string field) : kind_(kind), field_(std::move(field)) {}

std::string TColumn::Caption() const {
  // Must come before the table lookup, since the table holds null for metadata columns.
  if (kind_ == TColumnKind::Meta) return field_;
  const auto index = static_cast<std::size_t>(kind_);
  // The bounds test comes first, so a kind number past the table gives an empty caption instead of
  // a read beyond its end.
  return index < std::size(kCaptions) && kCaptions[index] ? ResStr(*kCaptions[index]) : std::string();
}

std::string ColumnKey(const TColumn& column) {
  std::string_view caption;
  const auto index = static_cast<std::size_t>(column.Kind());
  if (column.Kind() == TColumnKind::Meta) {
    caption = column.Field();
  } else if (column.Kind() == TColumnKind::Error) {
    caption = "error";  // the key from before the column was titled "Status", which command lines already hold
  } else if (index < std::size(kCaptions) && kCaptions[index]) {
    caption = kCaptions[index]->English();
  }
  std::string key;
  // Blanks inside the caption go too: "New Modified Date" becomes "newmodifieddate". A kind
  // without a caption gives an empty key.
  for (char c : AsciiLower(caption))
    if (c != ' ') key += c;
  return key;
}

// Kinds not listed here count as sortable, so a new kind whose value comes from the preview has to
// be added to the list.
bool TColumn::Sortable() const {
  switch (kind_) {
    case TColumnKind::Reserved1:
    case TColumnKind::Reserved2:
    case TColumnKind::Error:
    case TColumnKind::NewName:
    case TColumnKind::NewPath:
    case TColumnKind::NewCreatedDate:
    case TColumnKind::NewModifiedDate:
      return false;
    default:
      return true;
  }
}

std::string TColumn::GetValue(const TRenInfo& item) const {
  switch (kind_) {
    case TColumnKind::Meta: return item.GetMetaValue(field_);
    case TColumnKind::Error: return item.GetStatusText();
    // Relies on Path being the exact start of Filename, closing separator included: "/a/b.txt"
    // with path "/a/" gives "b.txt".
    case TColumnKind::Name: return item.Filename().substr(item.Path().size());  // name and extension
    case TColumnKind::NewName: return item.FMarked ? item.NewName : std::string();
    case TColumnKind::Path: return std::string(item.Path());
    case TColumnKind::NewPath: return item.FMarked ? item.NewPath : std::string();
    case TColumnKind::Size: return item.SizeText();
    case TColumnKind::CreatedDate: return item.CreatedText();
    case TColumnKind::NewCreatedDate: return item.FMarked ? item.NewCreatedText() : std::string();
    case TColumnKind::ModifiedDate: return item.ModifiedText();
    case TColumnKind::NewModifiedDate: return item.FMarked ? item.NewModifiedText() : std::string();
    case TColumnKind::Extension: return std::string(item.Extension());
    // FIndex counts from 0, the shown number from 1.
    case TColumnKind::Index: return fmt::format("{}", item.FIndex + 1);
    default: return {};
  }
}

std::string TColumn::GetSortValue(const TRenInfo& item) const {
  // The digits are not padded, so compared as plain text "1000" would come before "999"; ordering
  // by size needs a numeric comparison.
  return kind_ == TColumnKind::Size ? fmt::format("{}", item.Size) : GetValue(item);
}

void TColumn::SetWidth(int width) { width_ = std::clamp(width, kMinWidth, kMaxWidth); }

void TColumn::LoadFromJSON(const TJson& obj) {
  const int type = GetInt(obj, "type", -1);
  // Tested before the cast, which keeps only eight bits: 256 would otherwise turn into kind 0.
  // Nothing is assigned yet, so a refused type leaves the column untouched.
  if (type < 0 || type >= kColumnKindCount) throw Exception(fmt::format("Invalid column type: {}", type));
  kind_ = static_cast<TColumnKind>(type);
  field_ = GetStr(obj, "field", "");
  // A missing width loads as 100, not as the 150 of a new column; a stored 5 is raised to 30.
  SetWidth(GetInt(obj, "width", 100));
  // Any text but exactly "right" means left, which is why SaveToJSON can leave out the left
  // alignment.
  align_ = GetStr(obj, "align", "") == "right" ? TColumnAlign::Right : TColumnAlign::Left;
}

TJson TColumn::SaveToJSON() const {
  TJson obj = TJson::object();
  obj["type"] = static_cast<int>(kind_);
  if (!field_.empty()) obj["field"] = field_;
  obj["width"] = width_;
  if (align_ == TColumnAlign::Right) obj["align"] = "right";
  return obj;
}

// The order of the Add calls is the display order. Compact gives ten columns, otherwise twelve.
TColumnList TColumnList::CreateDefault(bool compact) {
  TColumnList list;
  for (TColumnKind kind : {TColumnKind::Name, TColumnKind::NewName, TColumnKind::Path, TColumnKind::NewPath,
                           TColumnKind::Error}) {
    list.Add(TColumn(kind));
  }
  if (!compact) list.Add(TColumn(TColumnKind::Extension));
  for (TColumnKind kind : {TColumnKind::CreatedDate, TColumnKind::NewCreatedDate, TColumnKind::ModifiedDate,
                           TColumnKind::NewModifiedDate, TColumnKind::Index}) {
    list.Add(TColumn(kind));
  }
  // Add returns the stored column, so the alignment is set on the one in the list.
  if (!compact) list.Add(TColumn(TColumnKind::Size)).SetAlign(TColumnAlign::Right);
  return list;
}

// Smaller than CreateDefault(true): no new path, dates or index. EnsureNewPathColumn can add the
// new path afterwards.
TColumnList TColumnList::CreateCompact() {
  TColumnList list;
  for (TColumnKind kind : {TColumnKind::Name, TColumnKind::NewName, TColumnKind::Path, TColumnKind::Error}) {
    list.Add(TColumn(kind));
  }
  return list;
}

// Each column has its own allocation, so the returned reference survives growth of the vector; it
// ends when the column is deleted or the list is cleared, reset or loaded.
TColumn& TColumnList::Add(TColumn column) {
  columns_.push_back(std::make_unique<TColumn>(std::move(column)));
  return *columns_.back();
}

// An index past the end is ignored. Later columns move down by one, so indexes held by a caller
// are out of date afterwards.
void TColumnList::Delete(std::size_t index) {
  if (index < columns_.size()) columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
}

int TColumnList::IndexOfKind(TColumnKind kind, const std::string& field) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const TColumn& column = *columns_[i];
    // An empty field matches any field: asking for Meta alone finds the first metadata column,
    // whatever it shows.
    if (column.Kind() == kind && (field.empty() || column.Field() == field)) return static_cast<int>(i);
  }
  return -1;
}

TColumn* TColumnList::FindKind(TColumnKind kind, const std::string& field) {
  const int index = IndexOfKind(kind, field);
  return index < 0 ? nullptr : columns_[static_cast<std::size_t>(index)].get();
}

void TColumnList::ResetToDefaults() { *this = CreateCompact(); }

void TColumnList::EnsureNewPathColumn() {
  // Appended at the end, not beside Path; a column already there keeps its place and width.
  if (IndexOfKind(TColumnKind::NewPath) < 0) Add(TColumn(TColumnKind::NewPath));
}

void TColumnList::RemoveNewPathColumn() {
  const int index = IndexOfKind(TColumnKind::NewPath);
  if (index >= 0) Delete(static_cast<std::size_t>(index));
}

void TColumnList::LoadFromJSON(const TJson& array) {
  if (array.is_null()) return;
  if (!array.is_array()) throw Exception("Invalid column list: not an array");
  // Built apart and swapped in only once every element has loaded, so an exception midway leaves
  // the present columns alone. An empty array is valid and empties the list.
  std::vector<std::unique_ptr<TColumn>> loaded;
  loaded.reserve(array.size());
  for (const TJson& element : array) {
    auto column = std::make_unique<TColumn>();
    column->LoadFromJSON(element);
    loaded.push_back(std::move(column));
  }
  columns_ = std::move(loaded);
}

TJson TColumnList::SaveToJSON() const {
  TJson array = TJson::array();
  // The position in the array is the only record of the column order.
  for (const auto& column : columns_) array.push_back(column->SaveToJSON());
  return array;
}

}  // namespace qorv
