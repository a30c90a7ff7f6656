#pragma once
// The columns of the file list: which value of an item each shows, and the ordered column sets that the settings
// keep for the list of files and the list of folders (stored as JSON arrays).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/Json.h"

namespace qorv {

class TRenInfo;

// Stored as its number in the settings; 0 to 2 show nothing.
enum class TColumnKind : std::uint8_t {
  None = 0,
  Reserved1 = 1,
  Reserved2 = 2,
  Meta = 3,  // the metadata value named by Field
  Error = 4,
  Name = 5,
  NewName = 6,
  Path = 7,
  NewPath = 8,
  Size = 9,
  CreatedDate = 10,
  NewCreatedDate = 11,
  ModifiedDate = 12,
  NewModifiedDate = 13,
  Extension = 14,
  Index = 15,
};

inline constexpr int kColumnKindCount = 16;

enum class TColumnAlign : std::uint8_t { Left = 0, Right = 1 };

class TColumn {
 public:
  static constexpr int kMinWidth = 30;
  static constexpr int kMaxWidth = 1000;
  static constexpr int kDefaultWidth = 150;

  // Kind None, width kDefaultWidth.
  TColumn() = default;
  explicit TColumn(TColumnKind kind, std::string field = {});

  // The header text in the current language; the metadata key for a metadata column.
  std::string Caption() const;
  TColumnKind Kind() const { return kind_; }
  const std::string& Field() const { return field_; }
  bool Sortable() const;
  int Width() const { return width_; }
  TColumnAlign Align() const { return align_; }

  void SetKind(TColumnKind kind) { kind_ = kind; }
  void SetField(std::string field) { field_ = std::move(field); }
  // Kept within kMinWidth..kMaxWidth.
  void SetWidth(int width);
  void SetAlign(TColumnAlign align) { align_ = align; }

  // The text the list shows for Item; the new values stay empty for an unchecked item.
  std::string GetValue(const TRenInfo& item) const;
  // The size in bytes (-1 while unknown) for a Size column, else GetValue.
  std::string GetSortValue(const TRenInfo& item) const;

  // Every member is replaced; raises Exception "Invalid column type: %d" for a missing "type" (-1) or one outside
  // the kinds, leaving the column as it was.
  void LoadFromJSON(const TJson& obj);
  // Members in the order "type", "field" (when set), "width", "align" (only "right").
  TJson SaveToJSON() const;

 private:
  TColumnKind kind_ = TColumnKind::None;
  std::string field_;
  int width_ = kDefaultWidth;
  TColumnAlign align_ = TColumnAlign::Left;
};

// The key of Column on the console's -o and in the command-line builder: its English caption (a metadata column's
// field) in lower case without blanks ("createddate"), whatever the language shown.
std::string ColumnKey(const TColumn& column);

// An ordered set of columns. Columns are owned and never move in memory, so a column may be referred to (as the
// sort column) while the list changes elsewhere.
class TColumnList {
 public:
  TColumnList() = default;
  TColumnList(TColumnList&&) = default;
  TColumnList& operator=(TColumnList&&) = default;

  // Filename, New Filename, Path, New Path, Error, [Extension], Created Date, New Created Date, Modified Date,
  // New Modified Date, Index, [Size right-aligned]; the bracketed ones only when not Compact.
  static TColumnList CreateDefault(bool compact);
  // Filename, New Filename, Path, Error.
  static TColumnList CreateCompact();

  std::size_t Count() const { return columns_.size(); }
  TColumn& operator[](std::size_t index) { return *columns_[index]; }
  const TColumn& operator[](std::size_t index) const { return *columns_[index]; }
  auto begin() const { return columns_.begin(); }
  auto end() const { return columns_.end(); }

  TColumn& Add(TColumn column);
  void Delete(std::size_t index);
  void Clear() { columns_.clear(); }

  // The first column of Kind (and, when Field is not empty, with exactly that Field); -1 / null when none.
  int IndexOfKind(TColumnKind kind, const std::string& field = {}) const;
  TColumn* FindKind(TColumnKind kind, const std::string& field = {});

  // The compact set.
  void ResetToDefaults();
  void EnsureNewPathColumn();
  void RemoveNewPathColumn();

  // Replaces the columns with one per element of Array; null (a missing member) changes nothing. Raises Exception
  // for any other non-array or a bad element, leaving the list as it was.
  void LoadFromJSON(const TJson& array);
  TJson SaveToJSON() const;

 private:
  std::vector<std::unique_ptr<TColumn>> columns_;
};

}  // namespace qorv
