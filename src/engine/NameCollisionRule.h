#pragma once
// What happens when an item's new full path is already taken, by a file that stays or by another item's new path.
// The runner hands such an item to the rule the user chose; a rule marks the clash as an error, keeps the old
// names of the later duplicates, or changes the new name. New full paths are compared exactly (Linux names are
// case-sensitive). An item whose status is an error is never turned into an OK one by a rule.

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/TextTable.h"
#include "engine/BatchMethod.h"

namespace qorv {

class TBatchRunContext;
class TResourceString;
class TTagParser;

// The items of a batch by new full path, for the duplicate checks of a run, so that many items wanting one path
// cost no scan of the list per item. It counts the items that the runner marks as wanting their path, and finds
// the items that want a path. Items are entered when they are first needed: the wanting ones when marked, all
// of them at the first search. Whoever changes an entered item's new name or folder calls Update for it.
class TNewPathIndex {
 public:
  explicit TNewPathIndex(TRenInfoSpan items);
  TNewPathIndex(const TNewPathIndex&) = delete;
  TNewPathIndex& operator=(const TNewPathIndex&) = delete;

  // The positions from From on of the items whose new full path is Path, ascending.
  std::vector<int> Find(const std::string& path, int from);
  // The positions of the items whose new full path is Path, ascending; null when there is none. Valid until the
  // next change.
  const std::set<int>* PositionsOf(const std::string& path);
  // After the new name or folder of the item at Position changed.
  void Update(int position);
  // Counts the item at Position as wanting its new full path, wherever that goes.
  void AddWanting(int position);
  // Whether an item other than the one at Position is counted as wanting that item's new full path.
  bool OtherWants(int position);

 private:
  struct TEntry {
    std::set<int> Positions;
    int Wanting = 0;
  };

  // Enters the item at Position under its new full path.
  void Enter(int position);
  // The index of Path's entry; entries_.Count() when it has none.
  std::size_t EntryOf(const std::string& path);
  // The per-item tables, made when the first item is entered: a run without clashes needs none.
  void MakeTables();

  TRenInfoSpan items_;
  // By new full path; a path keeps its entry when no item wants it any more.
  TTextTable<TEntry> entries_;
  std::vector<std::uint32_t> entryOf_;  // per position: the entry's index + 1; 0 while not entered
  std::vector<bool> wanting_;
  bool allEntered_ = false;  // set by the first search; until then no entry keeps its positions
  std::string scratch_;  // a path being built
};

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
  // The runner's index of Items while it runs (not owned); without one, the rules that look for the other items
  // with the same new full path index Items themselves.
  TNewPathIndex* Paths = nullptr;
  // The index the tags of the rule count with, by position in Items: the item's place in the list the methods
  // process (a secondary pair member's is its leader's), so that a counter means in a rule what it means in a
  // method. Set by the runner while it runs; without it, the position itself.
  std::span<const int> TagIndexes;
  // The running batch's context, whose tag parser evaluates the rule's tags; set by the runner while it runs.
  TBatchRunContext* Context = nullptr;
  std::string Separator = "_";
  // May hold tags.
  std::string Pattern;

 protected:
  // Body on every item from From on whose new full path is Path, in list order; Paths follows what Body changes.
  template <class Body>
  void ForEachWithPath(const std::string& path, int from, Body&& body) {
    std::unique_ptr<TNewPathIndex> own;
    TNewPathIndex& paths = Paths ? *Paths : *(own = std::make_unique<TNewPathIndex>(Items));
    for (const int position : paths.Find(path, from)) {
      body(*Items[static_cast<std::size_t>(position)]);
      paths.Update(position);
    }
  }
  // The parser of Context; raises Exception without one.
  TTagParser& Parser() const;
  int TagIndex(int index) const {
    return static_cast<std::size_t>(index) < TagIndexes.size() ? TagIndexes[static_cast<std::size_t>(index)] : index;
  }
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

// Which of the user's two texts a rule reads.
struct TNameCollisionRuleInputs {
  bool Separator = false;
  bool Pattern = false;
};

// One rule as the front ends and the method-list files know it.
struct TNameCollisionRuleClass {
  // Its name in method-list files.
  std::string_view Id;
  const TResourceString* DisplayName;
  // To recognise a rule of the class.
  const std::type_info* Type;
  std::unique_ptr<TNameCollisionRule> (*Create)();
  // What the rule dialog asks for.
  TNameCollisionRuleInputs Inputs;
  // Whether method-list files hold the separator: for every rule that reads it, and for "newname", whose files
  // have always carried one that it never reads. They hold the pattern for every rule that reads it.
  bool StoresSeparator;
  // Whether the rule reads the metadata of the items that clash other than through the pattern's tags.
  bool ReadsMetaData;
};

// The table of the six rules, in the order the menus show them ("fail" first), by which the front ends and the
// method-list files choose and name them.
class TNameCollisionRuleManager {
 public:
  static constexpr int kRuleCount = 6;

  // The class of Id (any letter case); "fail" when there is none.
  static const TNameCollisionRuleClass& FindById(std::string_view id);
  // The rule's class; "fail" when the table does not know it.
  static const TNameCollisionRuleClass& FindByRule(const TNameCollisionRule& rule);
  // The table position (0-5) of the rule's class; 0 when there is none.
  static int IndexOfRule(const TNameCollisionRule& rule);
  // Raises std::out_of_range outside 0-5.
  static const TNameCollisionRuleClass& GetInfo(int index);
  // In the current language.
  static std::vector<std::string> GetDisplayNames();
  // A new rule of the class with the user's separator and pattern.
  static std::unique_ptr<TNameCollisionRule> CreateRule(const TNameCollisionRuleClass& ruleClass,
                                                        std::string separator, std::string pattern);
};

}  // namespace qorv
