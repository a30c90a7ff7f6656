#include "engine/BatchMethod_Add.h"

#include <algorithm>
#include <cstdint>

#include "core/Regex.h"
#include "core/RenInfo.h"
#include "core/Stuff_Positions.h"
#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameAdd("lang.methodname_add", "Add");

std::string TBatchMethodAdd::GetDisplayName() const { return ResStr(rsMethodNameAdd); }

void TBatchMethodAdd::Apply(TRenInfoSpan items, bool /*testMode*/) {
  TTagParser& parser = TagParser();
  const std::string added = parser.PrepareTags(AddText);
  const std::string position = parser.PrepareTags(Position);
  int status = TTagParser::ValidateTags(added);
  if (status == kStatusOK) status = TTagParser::ValidateTags(position);

  ForEachSelected(items, status, [&](TRenInfo& item, int index) {
    std::string text = GetWorkText(item, ApplyTo);
    int pos = 0;
    try {
      pos = GetPosition(text, position, index, 1, item, false, Backwards, RegularExpressions);
    } catch (const ERegexError& error) {
      GiveRegexError(item, error);
      return;
    }
    const std::string value = parser.ParseTags(added, index, item);
    // A count from the end that passes the start by one gives 0 as well: in front, as any larger count.
    const bool pastStart = pos < 0 || (pos == 0 && Backwards && !RegularExpressions && IsDigits(position));
    if (std::int64_t{pos} > static_cast<std::int64_t>(Utf8Length(text)))
      text += value;
    else if (pastStart)
      text = Backwards ? value + text : text + value;
    else if (pos > 0)
      text = Utf8Insert(text, value, pos);
    else if (RegularExpressions)  // nothing matched: in front
      text = value + text;
    SetWorkText(item, ApplyTo, text);
  });
}

void TBatchMethodAdd::LoadFromStrings(const TNameValueList& list) {
  Position = list.Get("position");
  AddText = list.Get("add");
  Backwards = list.Get("backwards") == "1";
  ApplyTo = StrToApplyTo(list.Get("applyto"));
  RegularExpressions = list.Get("regularexpressions") == "1";
  if (Position.empty()) Position = "1";
}

void TBatchMethodAdd::SaveToStrings(TNameValueList& list) const {
  list.SetValue("position", Position);
  list.SetValue("add", AddText);
  list.SetValue("backwards", Backwards ? "1" : "0");
  list.SetValue("applyto", ApplyToToStr(ApplyTo));
  list.SetValue("regularexpressions", RegularExpressions ? "1" : "0");
}

void TBatchMethodAdd::LoadFromJSON(const TJson& obj) {
  TBatchMethod::LoadFromJSON(obj);
  Position = GetStr(obj, "position", "");
  AddText = GetStr(obj, "add", "");
  Backwards = GetBool(obj, "backwards", false);
  ApplyTo = StrToApplyTo(GetStr(obj, "applyto", ""));
  RegularExpressions = GetBool(obj, "regularexpressions", false);
  if (Position.empty()) Position = "1";
}

TJson TBatchMethodAdd::SaveToJSON() const {
  TJson obj = TBatchMethod::SaveToJSON();
  obj["position"] = Position;
  obj["add"] = AddText;
  obj["backwards"] = Backwards;
  obj["applyto"] = ApplyToToStr(ApplyTo);
  obj["regularexpressions"] = RegularExpressions;
  return obj;
}

}  // namespace qorv
