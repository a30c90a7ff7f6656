/*
 * Holds what all renaming methods share: reading and writing the part of a new name they edit, the
 * text and JSON forms of their common settings, and the rules for giving an item a status. A
 * method typically takes its text with GetWorkText and puts the result back with one of the
 * setters; both sides pass through EffectiveApplyTo, so they agree on the part meant. Loading and
 * saving here cover only the base settings, and descendants add their own.
 */
#include "engine/BatchMethod.h"

#include <fmt/format.h>

#include <utility>

#include "base/Errors.h"
#include "base/Paths.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"

namespace qorv {

namespace {

// The order must follow the values of TApplyTo, as the table pairs texts and values by position.
constexpr const char* kApplyToTexts[] = {"name", "extension", "nameandextension"};

}  // namespace

const TEnumTableOf<TApplyTo> ApplyToTable{
    {kApplyToTexts, "Unknown ApplyTo ({})", "ApplyTo not recognized ({})", /*EmptyIsFirst=*/true}};

namespace {

// A dot in a folder name starts no extension: a folder "v1.2" is edited as "v1.2" even when only
// the name is asked for.
TApplyTo EffectiveApplyTo(const TRenInfo& item, TApplyTo applyTo) {
  return item.isFile() ? applyTo : TApplyTo::NameAndExtension;
}

void WriteBack(TRenInfo& item, TApplyTo applyTo, std::string_view text, std::string_view nameExt) {
  switch (EffectiveApplyTo(item, applyTo)) {
    case TApplyTo::Name: {
      // Built apart, as Text or NameExt may point into the new name.
      std::string name;
      name.reserve(text.size() + nameExt.size());
      name.append(text).append(nameExt);
      item.NewName = std::move(name);
      return;
    }
    case TApplyTo::Extension:
      item.NewName = ChangeFileExt(item.NewName, "." + std::string(text));
      return;
    case TApplyTo::NameAndExtension:
      // The copy is complete before the assignment, so text may be a view into NewName itself.
      item.NewName = std::string(text);
      return;
  }
}

constexpr std::string_view kEscapedCR = "$?$13$:$";
constexpr std::string_view kEscapedLF = "$?$10$:$";

}  // namespace

std::string GetWorkText(const TRenInfo& item, TApplyTo applyTo) {
  switch (EffectiveApplyTo(item, applyTo)) {
    case TApplyTo::Name:
      return item.NewBasename();
    case TApplyTo::Extension:
      return ExtractExtNoDot(item.NewName);
    case TApplyTo::NameAndExtension:
      break;
  }
  return item.NewName;
}

void SetWorkText(TRenInfo& item, TApplyTo applyTo, std::string_view text) {
  WriteBack(item, applyTo, text, item.NewExt());
}

void SetWorkTextWithOriginalExt(TRenInfo& item, TApplyTo applyTo, std::string_view text) {
  // With an original "a.txt" whose new name is now "x.bak", the text "b" gives "b.txt" here but
  // "b.bak" through SetWorkText.
  WriteBack(item, applyTo, text, item.Extension());
}

void SetNewNamePart(TRenInfo& item, TApplyTo applyTo, std::string_view part) {
  // The effective value is tested, so a folder goes to SetWorkText and has its whole name replaced
  // even when Extension was asked for.
  if (EffectiveApplyTo(item, applyTo) == TApplyTo::Extension)
    item.NewName = SetExtension(item.NewName, part);
  else
    SetWorkText(item, applyTo, part);
}

std::string EscapeLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\r')
      out += kEscapedCR;
    else if (c == '\n')
      out += kEscapedLF;
    else
      out += c;
  }
  return out;
}

std::string UnescapeLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // Near the end substr returns a shorter piece, which cannot equal the mark, so a cut-off mark
    // is copied as plain text.
    if (s.substr(i, kEscapedCR.size()) == kEscapedCR) {
      out += '\r';
      i += kEscapedCR.size();
    } else if (s.substr(i, kEscapedLF.size()) == kEscapedLF) {
      out += '\n';
      i += kEscapedLF.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::vector<std::string> JSONArrayToStrings(const TJson* array) {
  std::vector<std::string> strings;
  if (array == nullptr || !array->is_array()) return strings;
  strings.reserve(array->size());
  // Elements of other types are kept as their JSON text, so the number 5 becomes "5" and positions
  // in the list do not shift.
  for (const TJson& element : *array) strings.push_back(element.is_string() ? element.get<std::string>() : element.dump());
  return strings;
}

TJson StringsToJSONArray(const std::vector<std::string>& strings) {
  // Starting from an array makes an empty list save as [] rather than null.
  TJson array = TJson::array();
  for (const std::string& s : strings) array.push_back(s);
  return array;
}

void TBatchMethod::LoadFromJSON(const TJson& obj) {
  Description = GetStr(obj, "description", "");
  Active = GetBool(obj, "active", true);
  // Without a "condition" key the current condition stays as it is, whereas a missing description
  // or active flag is reset to its default.
  if (const TJson* condition = GetObject(obj, "condition")) Condition.LoadFromJSON(*condition);
}

TJson TBatchMethod::SaveToJSON() const {
  TJson obj = TJson::object();
  obj["methodname"] = GetMethodName();
  if (!Description.empty()) obj["description"] = Description;
  obj["active"] = Active;
  // An inactive condition is left out entirely, so its pattern is not saved either.
  if (Condition.Active()) obj["condition"] = Condition.SaveToJSON();
  return obj;
}

// Copies setting by setting, so a new member of the condition must be added here too, or copies
// will lack it.
void TBatchMethod::CopyBaseTo(TBatchMethod& copy) const {
  copy.Description = Description;
  copy.Active = Active;
  copy.Condition.Field = Condition.Field;
  copy.Condition.NotMatching = Condition.NotMatching;
  copy.Condition.SetPattern(Condition.Pattern());
  copy.Condition.SetMatchType(Condition.MatchType());
  copy.Condition.SetActive(Condition.Active());
}

void TBatchMethod::Execute(TRenInfoSpan items, TBatchRunContext& context) {
  if (Active && !items.empty()) Apply(items, context);
}

void TBatchMethod::LoadFromText(std::string_view text) {
  TNameValueList list;
  NameValueTextToStrings(list, text);
  Description = list.Get("methoddescription");
  const std::string active = list.Get("active", "1");
  // Any value other than "1" switches the method off, "true" included. The condition is not
  // touched by this form.
  Active = active == "1";
  LoadFromStrings(list);
}

void TBatchMethod::GiveStatusBelowError(TRenInfo& item, int status) {
  // An item at 117 keeps its error, while one at 100 takes the new status.
  if (item.ErrorCode() < kStatusError) item.SetErrorCode(status);
}

void TBatchMethod::GiveRegexError(TRenInfo& item, const ERegexError& error) {
  // Unlike GiveStatusBelowError, this replaces an error the item already holds.
  item.SetErrorCode(kStatusInvalidRegex);
  item.ErrorMessage = StripRegexErrorPrefix(error.what());
}

}  // namespace qorv
