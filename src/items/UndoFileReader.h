#pragma once
// The undo file in the form the programs write it, read in one pass a block at a time, so that what the reader
// holds is what the entries hold, whatever the size of the file; the undo lists fall back to a JSON document for
// any other form (Undo.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "items/Undo.h"

namespace qorv {

// What a document's getters would give for the members of an undo file.
struct TUndoFileContent {
  std::string UndoType;
  std::string BatchMode = "Rename";
  std::string DateTime;
  std::size_t Count = 0;          // the entries of "files" read
  std::vector<TUndoItem> Items;   // when asked for
  std::string Error;              // why the first entry without both names cannot be an item
  // False for a journal that its batch did not close: the text ends after its last whole entry, or inside the
  // entry after it, in nothing or in zero bytes (what a kill leaves of it).
  bool Complete = true;
};

enum class TUndoFileRead : std::uint8_t {
  Items,       // every entry, as items
  FirstEntry,  // the header, and no further than the first entry once "datetime" is known (Count then says 1)
};

// The content of the undo file at FileName, at most MaxBytes of it; nullopt when the file is in another form
// (a value of another type or shape where the programs write a string, a number or an entry; bad syntax other than
// a journal's end) or cannot be opened, read or taken whole, which the general reader then settles.
std::optional<TUndoFileContent> ReadUndoFileContent(const std::string& fileName, TUndoFileRead what,
                                                    std::uint64_t maxBytes);

}  // namespace qorv
