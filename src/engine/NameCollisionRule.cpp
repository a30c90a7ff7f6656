#include "engine/NameCollisionRule.h"

#include <fmt/format.h>

#include <optional>

#include "core/RenInfo.h"
#include "core/ResourceStrings.h"
#include "core/StatusCodes.h"
#include "core/Stuff_Text.h"
#include "core/Utf8.h"
#include "engine/TagParser.h"

namespace qorv {

namespace {

const TResourceString rsNameCollisionRuleFail("lang.txtnamecollisionrule_fail", "Fail");
const TResourceString rsNameCollisionRuleIgnore("lang.txtnamecollisionrule_ignore", "Ignore");
const TResourceString rsNameCollisionRuleAppendNumber("lang.txtnamecollisionrule_appendnumber", "Append number");
const TResourceString rsNameCollisionRuleAppendImgSubsec("lang.txtnamecollisionrule_appendimgsubsec",
                                                         "Append image sub second");
const TResourceString rsNameCollisionRuleAppendPattern("lang.txtnamecollisionrule_appendpattern", "Append pattern");
const TResourceString rsNameCollisionRuleNewName("lang.txtnamecollisionrule_newname", "New name");

// Base + Insert + Ext, where Base and Ext split the item's new name.
void InsertBeforeExt(TRenInfo& item, std::string_view insert) {
  item.NewName = fmt::format("{}{}{}", item.NewBasename(), insert, item.NewExt());
}

// Pattern evaluated for the item; nullopt when its tags are unbalanced.
std::optional<std::string> EvaluatePattern(const std::string& pattern, int index, TRenInfo& item) {
  if (TTagParser::ValidateTags(pattern) != kStatusOK) return std::nullopt;
  return TagParser().ParseTags(TTagParser::PrepareTagText(pattern), index, item);
}

}  // namespace

void TNameCollisionRuleFail::Resolve(TRenInfo& item, int /*index*/) { item.SetErrorCode(kStatusPossibleDuplicate); }

void TNameCollisionRuleIgnore::Resolve(TRenInfo& item, int index) {
  const std::string target = item.GetNewFullPath();
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < Items.size(); ++i) {
    TRenInfo& other = *Items[i];
    // An item in error keeps its error: it would not be renamed anyway, and 127 would hide why.
    if (!IsStatusOK(other.ErrorCode()) || other.GetNewFullPath() != target) continue;
    other.NewName = fmt::format("{}{}", other.Name(), other.Extension());
    other.NewPath = std::string(other.Path());
    other.SetErrorCode(kStatusIgnoredDuplicate);
  }
}

void TNameCollisionRuleAppendNumber::Resolve(TRenInfo& item, int index) {
  const std::string target = item.GetNewFullPath();
  int number = 1;
  for (std::size_t i = static_cast<std::size_t>(index); i < Items.size(); ++i) {
    TRenInfo& other = *Items[i];
    if (other.GetNewFullPath() != target) continue;
    // 130 would clear the error of a later duplicate; the item itself was handed over with an OK status.
    if (&other != &item && !IsStatusOK(other.ErrorCode())) continue;
    InsertBeforeExt(other, fmt::format("{}{:03d}", Separator, number++));
    other.SetErrorCode(kStatusOKCollisionRule);
  }
}

void TNameCollisionRuleAppendImgSubsec::Resolve(TRenInfo& item, int index) {
  const std::string subsecond = TagParser().ParseTags("<img subsec>", index, item);
  InsertBeforeExt(item, Separator + subsecond);
}

void TNameCollisionRuleAppendPattern::Resolve(TRenInfo& item, int index) {
  const std::optional<std::string> value = EvaluatePattern(Pattern, index, item);
  if (!value) return;
  InsertBeforeExt(item, Separator + *value);
  item.SetErrorCode(kStatusOKCollisionRule);
}

void TNameCollisionRuleNewName::Resolve(TRenInfo& item, int index) {
  const std::optional<std::string> value = EvaluatePattern(Pattern, index, item);
  if (!value) return;
  item.NewName = *value + item.NewExt();
  item.SetErrorCode(kStatusOKCollisionRule);
}

TNameCollisionRuleManager::TNameCollisionRuleManager()
    : infos_{{
          {ResStr(rsNameCollisionRuleFail), "fail", NameCollisionRuleClass<TNameCollisionRuleFail>()},
          {ResStr(rsNameCollisionRuleIgnore), "ignore", NameCollisionRuleClass<TNameCollisionRuleIgnore>()},
          {ResStr(rsNameCollisionRuleAppendNumber), "append_number",
           NameCollisionRuleClass<TNameCollisionRuleAppendNumber>()},
          {ResStr(rsNameCollisionRuleAppendImgSubsec), "append_imgsubsec",
           NameCollisionRuleClass<TNameCollisionRuleAppendImgSubsec>()},
          {ResStr(rsNameCollisionRuleAppendPattern), "append_pattern",
           NameCollisionRuleClass<TNameCollisionRuleAppendPattern>()},
          {ResStr(rsNameCollisionRuleNewName), "newname", NameCollisionRuleClass<TNameCollisionRuleNewName>()},
      }} {}

const TNameCollisionRuleInfo& TNameCollisionRuleManager::FindById(std::string_view id) const {
  const std::string lower = AsciiLower(id);
  for (const TNameCollisionRuleInfo& info : infos_) {
    if (info.Id == lower) return info;
  }
  return infos_[0];
}

const TNameCollisionRuleInfo& TNameCollisionRuleManager::FindByRule(const TNameCollisionRule& rule) const {
  return infos_[static_cast<std::size_t>(IndexOfRule(rule))];
}

int TNameCollisionRuleManager::IndexOfRule(const TNameCollisionRule& rule) const {
  for (std::size_t i = 0; i < infos_.size(); ++i) {
    if (*infos_[i].RuleClass->Type == typeid(rule)) return static_cast<int>(i);
  }
  return 0;
}

std::vector<std::string> TNameCollisionRuleManager::GetDisplayNames() const {
  std::vector<std::string> names;
  for (const TNameCollisionRuleInfo& info : infos_) names.push_back(info.DisplayName);
  return names;
}

std::unique_ptr<TNameCollisionRule> TNameCollisionRuleManager::CreateRule(const TNameCollisionRuleInfo& info) const {
  std::unique_ptr<TNameCollisionRule> rule = info.RuleClass->Create();
  rule->Separator = Separator;
  rule->Pattern = Pattern;
  return rule;
}

}  // namespace qorv
