#include "engine/BatchMethod_NewName.h"

#include <fmt/format.h>

#include "core/RenInfo.h"
#include "core/Stuff_Numbers.h"
#include "engine/TagParser.h"

namespace qorv {

const TResourceString rsMethodNameNewName("lang.methodname_newname", "New Name");

std::string TBatchMethodNewName::GetDisplayName() const { return ResStr(rsMethodNameNewName); }

void TBatchMethodNewName::Apply(TRenInfoSpan items, bool /*testMode*/) {
  TTagParser& parser = TagParser();
  const std::string mask = parser.PrepareTags(Mask);
  const int status = TTagParser::ValidateTags(mask);
  ForEachSelected(items, status, [&](TRenInfo& item, int index) {
    if (!mask.empty()) SetNewNamePart(item, ApplyTo, parser.ParseTags(mask, index, item));
  });
}

void TBatchMethodNewName::LoadFromStrings(const TNameValueList& list) {
  Mask = list.Get("mask");
  TagPage = StrToIntDef(list.Get("tagpage"), 0);
  ApplyTo = StrToApplyTo(list.Get("applyto"));
}

void TBatchMethodNewName::SaveToStrings(TNameValueList& list) const {
  list.SetValue("mask", Mask);
  list.SetValue("tagpage", fmt::format("{}", TagPage));
  list.SetValue("applyto", ApplyToToStr(ApplyTo));
}

void TBatchMethodNewName::LoadFromJSON(const TJson& obj) {
  TBatchMethod::LoadFromJSON(obj);
  Mask = GetStr(obj, "mask", "");
  TagPage = GetInt(obj, "tagpage", 0);
  ApplyTo = StrToApplyTo(GetStr(obj, "applyto", ""));
}

TJson TBatchMethodNewName::SaveToJSON() const {
  TJson obj = TBatchMethod::SaveToJSON();
  obj["mask"] = Mask;
  obj["tagpage"] = TagPage;
  obj["applyto"] = ApplyToToStr(ApplyTo);
  return obj;
}

}  // namespace qorv
