#pragma once
// What happens when an item's new full path is already taken, by a file that stays or by another item's new path.
// The runner hands such an item to the rule the user chose; a rule marks the clash as an error, keeps the old
// names of the later duplicates, or changes the new name. New full paths are compared exactly (Linux names are
// case-sensitive). An item whose status is an error is never turned into an OK one by a rule.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/BatchMethod.h"

namespace qorv {

class TNameCollisionRule {
 public:
  TNameCollisionRule() = default;
  TNameCollisionRule(const TNameCollisionRule&) = delete;
  TNameCollisionRule& operator=(const TNameCollisionRule&) = delete;
  virtual ~TNameCollisionRule() = default;

  // Resolves the clash of Item, which is Items[Index].
  virtual void Resolve(TRenInfo& item, int index) = 0;

  // The list of the running batch; set by the runner before use.
  TRenInfoSpan Items;
  std::string Separator = "_";
  // May hold tags.
  std::string Pattern;
};

// Status 109.
class TNameCollisionRuleFail : public TNameCollisionRule {
 public:
  void Resolve(TRenInfo& item, int index) override;
};

// Every later item with the same new full path keeps its old name and folder, with status 127; the item itself
// is left as it is.
class TNameCollisionRuleIgnore : public TNameCollisionRule {
 public:
  void Resolve(TRenInfo& item, int index) override;
};

// The item and every later one with the same new full path get Separator and a counter of at least three digits
// (001, 002 ...) before their extension, with status 130.
class TNameCollisionRuleAppendNumber : public TNameCollisionRule {
 public:
  void Resolve(TRenInfo& item, int index) override;
};

// Separator and the image's sub-second value ("<img subsec>") before the extension; the status stays.
class TNameCollisionRuleAppendImgSubsec : public TNameCollisionRule {
 public:
  void Resolve(TRenInfo& item, int index) override;
};

// Separator and the evaluated Pattern before the extension, status 130; nothing when Pattern's tags are unbalanced.
class TNameCollisionRuleAppendPattern : public TNameCollisionRule {
 public:
  void Resolve(TRenInfo& item, int index) override;
};

// The name without extension replaced by the evaluated Pattern, status 130; nothing when Pattern's tags are
// unbalanced.
class TNameCollisionRuleNewName : public TNameCollisionRule {
 public:
  void Resolve(TRenInfo& item, int index) override;
};

// A rule class: its type, to recognise a rule, and how to make one.
struct TNameCollisionRuleClass {
  const std::type_info* Type;
  std::unique_ptr<TNameCollisionRule> (*Create)();
};

template <class Rule>
const TNameCollisionRuleClass* NameCollisionRuleClass() {
  static const TNameCollisionRuleClass ruleClass{&typeid(Rule), [] {
                                                   return std::unique_ptr<TNameCollisionRule>(std::make_unique<Rule>());
                                                 }};
  return &ruleClass;
}

struct TNameCollisionRuleInfo {
  std::string DisplayName;
  std::string Id;
  const TNameCollisionRuleClass* RuleClass = nullptr;
};

// The table of the six rules, by which the front ends and the preset files choose and name them.
class TNameCollisionRuleManager {
 public:
  static constexpr int kRuleCount = 6;

  // The display names are the translations current at creation.
  TNameCollisionRuleManager();

  // The record of Id (any letter case); "fail" when there is none.
  const TNameCollisionRuleInfo& FindById(std::string_view id) const;
  // The record of the rule's class; "fail" when there is none.
  const TNameCollisionRuleInfo& FindByRule(const TNameCollisionRule& rule) const;
  // The table position (0-5) of the rule's class; 0 when there is none.
  int IndexOfRule(const TNameCollisionRule& rule) const;
  // Raises std::out_of_range outside 0-5.
  TNameCollisionRuleInfo GetInfo(int index) const { return infos_.at(static_cast<std::size_t>(index)); }
  std::vector<std::string> GetDisplayNames() const;
  // A new rule of Info's class with the manager's Separator and Pattern.
  std::unique_ptr<TNameCollisionRule> CreateRule(const TNameCollisionRuleInfo& info) const;

  std::string Separator;
  std::string Pattern;

 private:
  std::array<TNameCollisionRuleInfo, kRuleCount> infos_;
};

}  // namespace qorv
