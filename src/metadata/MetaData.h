#pragma once
// The metadata model. Every reader, and every block embedded in a file (EXIF, XMP, IPTC, ID3 ...), is a TMetaData:
// text values under case-insensitive keys plus child blocks, so one file yields a small tree of blocks. A key is
// looked up through the whole tree: the block's own values first, then its children by ascending Order, depth first.
//
// A reader is a descendant that overrides one or two of the virtual operations (LoadFromStream for the stream
// readers, LoadFromFile for those that need the file name, NormalizeKey or AddValue for a few). Readers have no
// constructors of their own: every field a reader adds gets a default member initializer of zero, and objects are
// made only through their TMetaDataClass (MetaClass<T>()).
//
// Threading: the model, the dictionaries and the key registry MetaKeys() are used from one thread only (the GUI
// thread, or the console's only thread) and are not locked.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"

namespace qorv {

class TMetaStream;
class TMetaData;

// The media kind of a file; the values are the bit numbers of TMetaFileTypes.
enum TMetaFileType : std::uint8_t { mftUnknown, mftOther, mftImage, mftVideo, mftAudio, mftDocument };

// A set of kinds in one byte (bit n for kind n). One file may have several (".mp4" is video and audio).
class TMetaFileTypes {
 public:
  constexpr TMetaFileTypes() = default;
  constexpr TMetaFileTypes(std::initializer_list<TMetaFileType> kinds) {
    for (const TMetaFileType kind : kinds) bits_ |= Bit(kind);
  }
  constexpr bool Contains(TMetaFileType kind) const { return (bits_ & Bit(kind)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr TMetaFileTypes& operator+=(TMetaFileTypes other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend constexpr bool operator==(TMetaFileTypes, TMetaFileTypes) = default;

 private:
  static constexpr std::uint8_t Bit(TMetaFileType kind) { return static_cast<std::uint8_t>(1u << kind); }
  std::uint8_t bits_ = 0;
};

// Hashing and equality of keys with the ASCII letters A-Z folded to lower case; transparent, so lookups take any
// std::string_view without building a lower-cased copy.
struct TMetaKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept;
};
struct TMetaKeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};
template <class T>
using TMetaKeyMap = std::unordered_map<std::string, T, TMetaKeyHash, TMetaKeyEqual>;

// One entry of the key registry: the key as first stored, and the kinds of every file that stored it.
struct TMetaKey {
  std::string Name;
  TMetaFileTypes FileTypes;
};

// Every key any block has stored in this process, by key in any letter case. It only grows; it is never cleared.
const TMetaKeyMap<TMetaKey>& MetaKeys();

// A block's values: lower-cased key -> value, first value wins.
class TMetaDataDictionary {
 public:
  using TMap = TMetaKeyMap<std::string>;

  // Recorded in MetaKeys() with every key that this dictionary is the first to store.
  TMetaFileTypes FileTypes;

  // Stores Value under the lower-cased Key unless the dictionary has that key already (a later value is dropped
  // silently); a stored key is registered. No trimming, no test for empty text. Returns whether it was stored.
  bool AddValue(std::string_view key, std::string_view value);
  // Records Key in MetaKeys(): a new entry keeps this letter case for good; a known one gains this dictionary's
  // kinds.
  void RegisterKey(std::string_view key) const;

  // The value of Key in any letter case; nullptr when there is none.
  const std::string* Find(std::string_view key) const;
  // The same for changing a stored value in place (its key and registration stay).
  std::string* Find(std::string_view key);
  std::size_t Count() const { return values_.size(); }
  void Clear() { values_.clear(); }
  // Lower-cased key and value, in no particular order.
  TMap::const_iterator begin() const { return values_.begin(); }
  TMap::const_iterator end() const { return values_.end(); }

  // "Name=Value" per stored key, Name being the key's display name from MetaKeys(); sorted ignoring ASCII case.
  std::vector<std::string> ToNameValueList() const;
  // The display names of every registered key, sorted ignoring ASCII case.
  static std::vector<std::string> GetAllKeyNames();
  // The same, only keys registered for FileType.
  static std::vector<std::string> GetKeyNamesForFileType(TMetaFileType fileType);

 private:
  TMap values_;
};

// A reference to TMetaData or a descendant, by which the factory and TMetaDataList::GetOrAdd create blocks;
// MetaClass<T>() gives the one of class T.
struct TMetaDataClassRec {
  const std::type_info& Type;
  std::unique_ptr<TMetaData> (*Create)();
};
using TMetaDataClass = const TMetaDataClassRec*;

template <class T>
std::unique_ptr<TMetaData> CreateMetaDataOf() {
  return std::unique_ptr<TMetaData>(new T());  // value-initialised: a reader's own fields start zeroed
}
template <class T>
inline const TMetaDataClassRec kMetaClassRec{typeid(T), &CreateMetaDataOf<T>};
template <class T>
TMetaDataClass MetaClass() {
  return &kMetaClassRec<T>;
}

// A block's child blocks, owned, always sorted by ascending Order.
class TMetaDataList {
 public:
  // Inherited by every child created through the list.
  TMetaFileTypes FileTypes;

  // Creates a MetaClass block with this Order and the list's kinds and inserts it by Order (after any children of
  // the same Order).
  TMetaData& AddChild(TMetaDataClass metaClass, int order);
  // The first child of exactly that class (a descendant does not match), else nullptr.
  TMetaData* FindByClass(TMetaDataClass metaClass) const;
  // The one way a reader attaches an embedded block: the child of that class when there is one (its Order and
  // values stay, so a second block of the class in the file adds only keys the first lacked), else a new one.
  TMetaData& GetOrAdd(TMetaDataClass metaClass, int order);
  template <class T>
  T& GetOrAdd(int order) {
    return static_cast<T&>(GetOrAdd(MetaClass<T>(), order));
  }

  std::size_t Count() const { return items_.size(); }
  TMetaData& operator[](std::size_t index) const { return *items_[index]; }

 private:
  std::vector<std::unique_ptr<TMetaData>> items_;
};

class TMetaData {
 public:
  TMetaData() = default;
  TMetaData(const TMetaData&) = delete;
  TMetaData& operator=(const TMetaData&) = delete;
  virtual ~TMetaData() = default;

  // Slot 0: an XML element or attribute name as a CamelCase key: the namespace prefix (up to the first ":")
  // goes, "#comment" becomes empty, the first character and each one after "-" or "_" is upper-cased (ASCII),
  // then the "-" and "_" go. "exif:date-time_original" gives "DateTimeOriginal".
  virtual std::string NormalizeKey(std::string_view name) const;
  // Slot 1: Value loses its trailing characters up to code 32; nothing is stored when Key or that rest is empty.
  virtual void AddValue(std::string_view key, std::string_view value);
  // Slot 2: the stream readers read from the stream's current position. A reader that finds no signature of its
  // format stores nothing and returns; data that runs past the end raises the stream's read error.
  virtual void LoadFromStream(TMetaStream& stream);
  // Slot 3: opens the file as a buffered read-only stream and calls LoadFromStream. Errors pass to the caller.
  virtual void LoadFromFile(const std::string& fileName);
  // Slot 4: the own value of Key (any letter case), else the first non-empty answer of the children in Order,
  // depth first; empty when no block holds it. Never raises.
  virtual std::string GetValue(std::string_view key) const;
  // Slot 5: GetValue as a decimal integer; 0 when empty or not a number.
  virtual int GetValueAsInteger(std::string_view key) const;
  // Slot 6: ParseDateTime of GetValue.
  virtual TDateTime GetValueAsDateTime(std::string_view key) const;

  // The decimal text of Value goes straight into Values (no trimming, no override of AddValue sees it); 0 or an
  // empty key stores nothing, so a width or count of 0 is never stored.
  void AddIntValue(std::string_view key, std::int64_t value);
  // The kinds of the file, also given to Values and Children so that later keys and children carry them.
  void SetFileTypes(TMetaFileTypes value);
  // GetValue of each key in turn; the first non-empty result, else empty.
  std::string GetFirstValue(std::span<const std::string_view> keys) const;
  std::string GetFirstValue(std::initializer_list<std::string_view> keys) const {
    return GetFirstValue(std::span(keys.begin(), keys.size()));
  }
  // GetFirstValue as a decimal integer; 0 when empty or not a number.
  int GetFirstValueAsInteger(std::span<const std::string_view> keys) const;
  int GetFirstValueAsInteger(std::initializer_list<std::string_view> keys) const {
    return GetFirstValueAsInteger(std::span(keys.begin(), keys.size()));
  }

  // Metadata date texts ("2021:07:04 13:05:09", "2021-07-04T13:05:09Z", "UTC 2021-07-04 13:05:09") as local
  // time; a text of exactly 10 characters is a date at midnight. Anything that is no valid date gives 0.
  static TDateTime ParseDateTime(std::string_view s);

  // The name of the block's class as the item details show it ("TExif").
  std::string ClassName() const;

  // Owned, sorted by ascending Order.
  TMetaDataList Children;
  // Priority among its siblings: lower is searched first. A reader made by the factory has 0.
  int Order = 0;
  TMetaFileTypes FileTypes;
  TMetaDataDictionary Values;
};

}  // namespace qorv
