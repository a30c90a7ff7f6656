/*
 * Moves a method's settings between its fields and JSON, a name=value list or another object,
 * using five visitors that share the members Str, Bool, Int, Enum, Text and Lines.
 * TMethodWithSettings builds the visitor for the requested operation, bound to its source and
 * target, and hands it to Self::VisitSettings, which calls one member per setting. Pointers to
 * members let that static function serve const and mutable objects alike. Loaders assign each
 * visited field, so a load replaces earlier values instead of merging with them. JSON and Clone
 * also carry the base class's part; the name=value form holds just the visited settings.
 */
#pragma once
// A method describes its settings once, in a static VisitSettings(V& v) that names each setting's key, member,
// kind and default; the JSON form, the legacy name=value form and Clone are driven by that one description.
// Keys are visited in the order of the files.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/EnumTable.h"
#include "items/Json.h"
#include "base/NameValueText.h"
#include "base/Stuff_Numbers.h"
#include "base/Stuff_Text.h"
#include "engine/BatchMethod.h"

namespace qorv {

struct TSettingOptions {
  const char* IfEmpty = nullptr;  // the value that an empty or missing text gives
  bool JsonOnly = false;          // not in the legacy form, whose loading gives the default
  bool Escaped = false;           // line breaks escaped in the legacy form
};

// Multi-line settings: a list of lines, kept in JSON as one text or as an array of texts.
enum class TLinesJson : std::uint8_t { Text, Array };

namespace settings {

// Keeps references to the JSON object and the method, so both must outlive the visit. JsonOnly and
// Escaped have no effect here, since they concern the legacy form.
template <class M>
class TJsonLoader {
 public:
  TJsonLoader(const TJson& obj, M& m) : obj_(obj), m_(m) {}
  void Str(const char* key, std::string M::*field, TSettingOptions o = {}) {
    std::string& value = m_.*field;
    value = GetStr(obj_, key, "");
    // Tested after the read, so a key present with an empty text is treated like a missing one:
    // with IfEmpty "_", a stored "" loads as "_".
    if (o.IfEmpty && value.empty()) value = o.IfEmpty;
  }
  void Bool(const char* key, bool M::*field, TSettingOptions = {}) { m_.*field = GetBool(obj_, key, false); }
  void Int(const char* key, int M::*field, int def, TSettingOptions = {}) { m_.*field = GetInt(obj_, key, def); }
  template <class E>
  void Enum(const char* key, E M::*field, const TEnumTableOf<E>& table, TSettingOptions = {}) {
    // A missing key is looked up as an empty text, which leaves the choice of its value to the
    // table.
    m_.*field = table.Value(GetStr(obj_, key, ""));
  }
  // For a setting that is not a plain field: Set receives the method and the text and does the
  // conversion itself.
  template <class Get, class Set>
  void Text(const char* key, Get, Set set) {
    set(m_, GetStr(obj_, key, ""));
  }
  void Lines(const char* key, std::vector<std::string> M::*field, TLinesJson json) {
    // The shape read here must be the one TJsonSaver::Lines writes for the same Json argument;
    // both get it from the same VisitSettings call.
    m_.*field = json == TLinesJson::Array ? JSONArrayToStrings(GetArray(obj_, key)) : TextToLines(GetStr(obj_, key, ""));
  }

 private:
  const TJson& obj_;
  M& m_;
};

// Writes every visited setting, those at their default and the JsonOnly ones included, so a reader
// need not know the defaults to interpret the result.
template <class M>
class TJsonSaver {
 public:
  TJsonSaver(TJson& obj, const M& m) : obj_(obj), m_(m) {}
  void Str(const char* key, std::string M::*field, TSettingOptions = {}) { obj_[key] = m_.*field; }
  void Bool(const char* key, bool M::*field, TSettingOptions = {}) { obj_[key] = m_.*field; }
  void Int(const char* key, int M::*field, int, TSettingOptions = {}) { obj_[key] = m_.*field; }
  template <class E>
  void Enum(const char* key, E M::*field, const TEnumTableOf<E>& table, TSettingOptions = {}) {
    // Stored as the table's text, not as a number, so reordering the enumerators does not change
    // the meaning of saved data.
    obj_[key] = table.Text(m_.*field);
  }
  // Set is accepted but unused, so that one VisitSettings call compiles against loaders, savers
  // and the copier.
  template <class Get, class Set>
  void Text(const char* key, Get get, Set) {
    obj_[key] = get(m_);
  }
  void Lines(const char* key, std::vector<std::string> M::*field, TLinesJson json) {
    if (json == TLinesJson::Array)
      obj_[key] = StringsToJSONArray(m_.*field);
    else
      obj_[key] = LinesToText(m_.*field);
  }

 private:
  TJson& obj_;
  const M& m_;
};

// A JsonOnly setting is still assigned, with its default: IfEmpty or an empty text, false, Def, or
// E{}. Skipping it would leave the value from before the load.
template <class M>
class TLegacyLoader {
 public:
  TLegacyLoader(const TNameValueList& list, M& m) : list_(list), m_(m) {}
  void Str(const char* key, std::string M::*field, TSettingOptions o = {}) {
    std::string& value = m_.*field;
    // The list is not consulted for a JsonOnly key even if it holds one. Unescaping comes before
    // the test for an empty text below.
    value = o.JsonOnly ? std::string() : o.Escaped ? UnescapeLineBreaks(list_.Get(key)) : list_.Get(key);
    if (o.IfEmpty && value.empty()) value = o.IfEmpty;
  }
  void Bool(const char* key, bool M::*field, TSettingOptions o = {}) {
    // Just the exact text "1" gives true; "true" or "01" gives false.
    m_.*field = !o.JsonOnly && list_.Get(key) == "1";
  }
  void Int(const char* key, int M::*field, int def, TSettingOptions o = {}) {
    m_.*field = o.JsonOnly ? def : StrToIntDef(list_.Get(key), def);
  }
  template <class E>
  void Enum(const char* key, E M::*field, const TEnumTableOf<E>& table, TSettingOptions o = {}) {
    // E{} is the enumerator with value 0, which need not be the value the table gives for an empty
    // text.
    m_.*field = o.JsonOnly ? E{} : table.Value(list_.Get(key));
  }
  template <class Get, class Set>
  void Text(const char* key, Get, Set set) {
    set(m_, list_.Get(key));
  }
  void Lines(const char* key, std::vector<std::string> M::*field, TLinesJson) {
    // Line breaks are restored before the split; the other way round, a list of several lines
    // would come back as one.
    m_.*field = TextToLines(UnescapeLineBreaks(list_.Get(key)));
  }

 private:
  const TNameValueList& list_;
  M& m_;
};

// Leaves JsonOnly settings out of the list altogether. Text and Lines take no options, so they are
// written in any case.
template <class M>
class TLegacySaver {
 public:
  TLegacySaver(TNameValueList& list, const M& m) : list_(list), m_(m) {}
  void Str(const char* key, std::string M::*field, TSettingOptions o = {}) {
    if (!o.JsonOnly) list_.SetValue(key, o.Escaped ? EscapeLineBreaks(m_.*field) : m_.*field);
  }
  void Bool(const char* key, bool M::*field, TSettingOptions o = {}) {
    if (!o.JsonOnly) list_.SetValue(key, m_.*field ? "1" : "0");
  }
  void Int(const char* key, int M::*field, int, TSettingOptions o = {}) {
    if (!o.JsonOnly) list_.SetValue(key, fmt::format("{}", m_.*field));
  }
  template <class E>
  void Enum(const char* key, E M::*field, const TEnumTableOf<E>& table, TSettingOptions o = {}) {
    if (!o.JsonOnly) list_.SetValue(key, table.Text(m_.*field));
  }
  template <class Get, class Set>
  void Text(const char* key, Get get, Set) {
    list_.SetValue(key, get(m_));
  }
  void Lines(const char* key, std::vector<std::string> M::*field, TLinesJson) {
    // The reverse order of TLegacyLoader::Lines: join first, then escape, so that the value fits
    // on one line of the list.
    list_.SetValue(key, EscapeLineBreaks(LinesToText(m_.*field)));
  }

 private:
  TNameValueList& list_;
  const M& m_;
};

// Copies field to field without going through a text form, so nothing is normalised: an empty text
// stays empty even where IfEmpty would replace it on loading.
template <class M>
class TCopier {
 public:
  TCopier(const M& from, M& to) : from_(from), to_(to) {}
  void Str(const char*, std::string M::*field, TSettingOptions = {}) { Copy(field); }
  void Bool(const char*, bool M::*field, TSettingOptions = {}) { Copy(field); }
  void Int(const char*, int M::*field, int, TSettingOptions = {}) { Copy(field); }
  template <class E>
  void Enum(const char*, E M::*field, const TEnumTableOf<E>&, TSettingOptions = {}) {
    Copy(field);
  }
  // Just the Get and Set pair knows where such a setting lives, so the copy goes through its text;
  // Set must accept whatever Get returns.
  template <class Get, class Set>
  void Text(const char*, Get get, Set set) {
    set(to_, get(from_));
  }
  void Lines(const char*, std::vector<std::string> M::*field, TLinesJson) { Copy(field); }

 private:
  template <class T>
  void Copy(T M::*field) {
    to_.*field = from_.*field;
  }
  const M& from_;
  M& to_;
};

}  // namespace settings

// The base of a method whose settings Self::VisitSettings describes.
template <class Self>
class TMethodWithSettings : public TBatchMethod {
 public:
  void LoadFromStrings(const TNameValueList& list) override {
    settings::TLegacyLoader<Self> loader(list, self());
    Self::VisitSettings(loader);
  }
  void SaveToStrings(TNameValueList& list) const override {
    settings::TLegacySaver<Self> saver(list, self());
    Self::VisitSettings(saver);
  }
  void LoadFromJSON(const TJson& obj) override {
    // The base class reads its own keys from the same object before the settings are visited.
    TBatchMethod::LoadFromJSON(obj);
    settings::TJsonLoader<Self> loader(obj, self());
    Self::VisitSettings(loader);
  }
  TJson SaveToJSON() const override {
    // The settings are added to the object the base class made, so a setting's key must differ
    // from the base's keys or it would replace that value.
    TJson obj = TBatchMethod::SaveToJSON();
    settings::TJsonSaver<Self> saver(obj, self());
    Self::VisitSettings(saver);
    return obj;
  }
  std::unique_ptr<TBatchMethod> Clone() const override {
    // Self must be default-constructible. The copier knows just the visited settings, so
    // CopyBaseTo has to carry the base's state, and a field of Self that VisitSettings does not
    // name keeps its default in the copy.
    auto copy = std::make_unique<Self>();
    CopyBaseTo(*copy);
    settings::TCopier<Self> copier(self(), *copy);
    Self::VisitSettings(copier);
    return copy;
  }

 private:
  // Valid only while Self derives from TMethodWithSettings<Self>; naming another class as the
  // argument would make the cast undefined.
  Self& self() { return static_cast<Self&>(*this); }
  const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace qorv
