/*
 * Stores text values in a tree of metadata blocks and searches them by key. AddValue and
 * AddIntValue pass a value to the block's dictionary, which keeps the first one per key and
 * records the key in a process-wide registry with its spelling and file kinds. GetValue looks in
 * the block, then goes down the children, which TMetaDataList keeps sorted by Order; the integer,
 * date and first-of-several lookups build on it. SetFileTypes has to run before values and
 * children are added, because both take the kinds in force at that moment.
 */
#include "metadata/MetaData.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/Errors.h"
#include "base/Stuff_Dates.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "metadata/MetaStream.h"

namespace qorv {

namespace {

// Never freed: the registry lives as long as the process, and no destructor at exit can find it gone.
TMetaKeyMap<TMetaKey>& KeyRegistry() {
  static auto* const keys = new TMetaKeyMap<TMetaKey>();
  return *keys;
}

void SortTextList(std::vector<std::string>& list) {
  std::sort(list.begin(), list.end(),
            [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
  // unique drops only neighbours, so the sort must come first and use the same comparison; names
  // that differ only in ASCII case end up as one entry.
  list.erase(std::unique(list.begin(), list.end(),
                         [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) == 0; }),
             list.end());
}

bool IsUpToSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::size_t TMetaKeyHash::operator()(std::string_view key) const noexcept {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  // Letters are folded here because TMetaKeyEqual ignores case: keys that compare equal must hash
  // alike, or lookups would miss them.
  for (const char c : key) h = (h ^ static_cast<unsigned char>(AsciiLowerChar(c))) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

bool TMetaKeyEqual::operator()(std::string_view a, std::string_view b) const noexcept { return SameTextAscii(a, b); }

const TMetaKeyMap<TMetaKey>& MetaKeys() { return KeyRegistry(); }

// ---- TMetaDataDictionary ----

bool TMetaDataDictionary::AddValue(std::string_view key, std::string_view value) {
  if (values_.find(key) != values_.end()) return false;
  values_.emplace(AsciiLower(key), std::string(value));
  // The registry gets the caller's spelling, while values_ holds the key in lower case;
  // ToNameValueList joins the two again, so a key first registered as "DateTime" is stored as
  // "datetime" and listed as "DateTime".
  RegisterKey(key);
  return true;
}

void TMetaDataDictionary::RegisterKey(std::string_view key) const {
  auto& keys = KeyRegistry();
  const auto it = keys.find(key);
  if (it == keys.end()) {
    keys.emplace(AsciiLower(key), TMetaKey{std::string(key), FileTypes});
  } else {
    it->second.FileTypes += FileTypes;
  }
}

const std::string* TMetaDataDictionary::Find(std::string_view key) const {
  // The map hashes the key even when it is empty, as the values of most files without metadata are, key by key.
  if (values_.empty()) return nullptr;
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> TMetaDataDictionary::ToNameValueList() const {
  const auto& keys = KeyRegistry();
  std::vector<std::string> list;
  list.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    const auto it = keys.find(key);
    list.push_back((it == keys.end() ? key : it->second.Name) + "=" + value);
  }
  SortTextList(list);
  return list;
}

std::vector<std::string> TMetaDataDictionary::GetAllKeyNames() {
  std::vector<std::string> list;
  for (const auto& [key, entry] : KeyRegistry()) list.push_back(entry.Name);
  SortTextList(list);
  return list;
}

std::vector<std::string> TMetaDataDictionary::GetKeyNamesForFileType(TMetaFileType fileType) {
  std::vector<std::string> list;
  for (const auto& [key, entry] : KeyRegistry())
    if (entry.FileTypes.Contains(fileType)) list.push_back(entry.Name);
  SortTextList(list);
  return list;
}

std::string* TMetaDataDictionary::Find(std::string_view key) {
  // as_const selects the const overload; without it this method would call itself without end.
  return const_cast<std::string*>(std::as_const(*this).Find(key));
}

// ---- TMetaDataList ----

TMetaData& TMetaDataList::AddChild(TMetaDataClass metaClass, int order) {
  std::unique_ptr<TMetaData> child = metaClass->Create();
  child->Order = order;
  child->SetFileTypes(FileTypes);
  // upper_bound puts a new child behind those of equal Order: 10 added to 0, 10, 20 goes in at
  // index 2.
  const auto at = std::upper_bound(items_.begin(), items_.end(), order,
                                   [](int o, const std::unique_ptr<TMetaData>& item) { return o < item->Order; });
  return **items_.insert(at, std::move(child));
}

TMetaData* TMetaDataList::FindByClass(TMetaDataClass metaClass) const {
  for (const auto& item : items_)
    if (typeid(*item) == metaClass->Type) return item.get();
  return nullptr;
}

TMetaData& TMetaDataList::GetOrAdd(TMetaDataClass metaClass, int order) {
  if (TMetaData* found = FindByClass(metaClass)) return *found;
  return AddChild(metaClass, order);
}

// ---- TMetaData ----

std::string TMetaData::NormalizeKey(std::string_view name) const {
  if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  if (name == "#comment") return {};
  std::string key;
  key.reserve(name.size());
  bool upper = true;
  for (const char c : name) {
    if (c == '-' || c == '_') {
      upper = true;
      continue;
    }
    // Any kept character uses up the flag, so "x-1a" becomes "X1a"; bytes outside a to z, such as
    // those of UTF-8 text, pass unchanged.
    key += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return key;
}

void TMetaData::AddValue(std::string_view key, std::string_view value) {
  while (!value.empty() && IsUpToSpace(value.back())) value.remove_suffix(1);
  // Refusing empty text keeps the key free for a later value; the dictionary would otherwise hold
  // on to the empty one.
  if (key.empty() || value.empty()) return;
  Values.AddValue(key, value);
}

void TMetaData::LoadFromStream(TMetaStream& /*stream*/) {}

void TMetaData::LoadFromFile(const std::string& fileName) {
  TMetaStream stream = TMetaStream::OpenFile(fileName);
  LoadFromStream(stream);
}

std::string TMetaData::GetValue(std::string_view key) const {
  // An own entry ends the search even if its text is empty, as it can be when Values is filled
  // directly.
  if (const std::string* own = Values.Find(key)) return *own;
  for (std::size_t i = 0; i < Children.Count(); ++i) {
    std::string value = Children[i].GetValue(key);
    if (!value.empty()) return value;
  }
  return {};
}

int TMetaData::GetValueAsInteger(std::string_view key) const { return StrToIntDef(GetValue(key), 0); }

TDateTime TMetaData::GetValueAsDateTime(std::string_view key) const { return ParseDateTime(GetValue(key)); }

void TMetaData::AddIntValue(std::string_view key, std::int64_t value) {
  if (value == 0 || key.empty()) return;
  Values.AddValue(key, fmt::format("{}", value));
}

void TMetaData::SetFileTypes(TMetaFileTypes value) {
  FileTypes = value;
  Values.FileTypes = value;
  Children.FileTypes = value;
}

std::string TMetaData::GetFirstValue(std::span<const std::string_view> keys) const {
  for (const std::string_view key : keys) {
    // Key order outranks block order: the first key is sought in the whole tree before the second
    // is tried at all.
    std::string value = GetValue(key);
    if (!value.empty()) return value;
  }
  return {};
}

int TMetaData::GetFirstValueAsInteger(std::span<const std::string_view> keys) const {
  // The choice falls on the first non-empty text, number or not: "x" under the first key gives 0
  // even if the second holds "5".
  return StrToIntDef(GetFirstValue(keys), 0);
}

TDateTime TMetaData::ParseDateTime(std::string_view s) {
  // A bad date in one file must never end the analysis of its item, so the date-only form is guarded too.
  try {
    if (Utf8Length(s) == 10) return ReadDateTimeFields(s, false);
    return ParseMetaDateTime(s);
  } catch (const EConvertError&) {
    return 0;
  }
}

std::string TMetaData::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter; name points into it and
  // is copied before it goes.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string_view name = status == 0 && demangled ? demangled.get() : mangled;
  // "qorv::TExif" is cut after its last "::" and leaves "TExif".
  if (const std::size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
  return std::string(name);
}

}  // namespace qorv
