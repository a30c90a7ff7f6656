#pragma once
// Which metadata reader serves a file and which media kinds the file has, from its extension alone, and the
// display name of its type. The table is built on first use and only read afterwards (one thread). Nothing
// here reads the file: each reader checks the file's signature itself, so a misleading extension yields no values.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "metadata/MetaData.h"

namespace qorv {

// The formats that only the outside ExifTool program reads: the item analysis hands items with this reader to
// the ExifTool wrapper instead of loading them.
class TExifToolMeta : public TMetaData {};

struct TMetaFileFactoryEntry {
  TMetaDataClass MetaClass = nullptr;  // nullptr: a known kind without a reader
  TMetaFileTypes FileTypes;
};

class TMetaFileFactory {
 public:
  // Adds one registration under every extension (lower case, with its dot); a later registration of an
  // extension replaces the earlier one.
  static void RegisterReader(TMetaDataClass metaClass, std::initializer_list<std::string_view> extensions,
                             TMetaFileTypes fileTypes);

  // The registration of the extension (any letter case); nullptr for an unregistered one.
  static const TMetaFileFactoryEntry* FindEntry(std::string_view ext);
  // A new reader of the entry's class with the entry's kinds; nullptr for no entry or one without a reader.
  static std::unique_ptr<TMetaData> CreateForEntry(const TMetaFileFactoryEntry* entry);
  // CreateForEntry of the extension's registration.
  static std::unique_ptr<TMetaData> CreateForExtension(std::string_view ext);
  // CreateForExtension of the name's extension (from its last ".").
  static std::unique_ptr<TMetaData> CreateForFile(std::string_view fileName);
  // The entry's kinds, or [mftUnknown] for an unregistered extension.
  static TMetaFileTypes GetFileTypes(std::string_view ext);
  // The type's name from the system's file-type database, else the fallback name of the extension, else the
  // extension in upper case (".XYZ"); empty for a name without extension.
  static std::string GetFileTypeName(std::string_view fileName);

  static const TMetaKeyMap<TMetaFileFactoryEntry>& ReaderRegistry();
  // Names for extensions that the system's database may not know.
  static const TMetaKeyMap<std::string>& FileTypeNames();
};

// The name that the system's file-type database gives the name's extension; empty when it has none.
std::string GetShellFileTypeName(std::string_view fileName);

}  // namespace qorv
