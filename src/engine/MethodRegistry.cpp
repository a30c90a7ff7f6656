#include "engine/MethodRegistry.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/BatchMethod_Add.h"
#include "engine/BatchMethod_List.h"
#include "engine/BatchMethod_ListReplace.h"
#include "engine/BatchMethod_Move.h"
#include "engine/BatchMethod_NewCase.h"
#include "engine/BatchMethod_NewName.h"
#include "engine/BatchMethod_Remove.h"
#include "engine/BatchMethod_Renumber.h"
#include "engine/BatchMethod_Script.h"
#include "engine/BatchMethod_Swap.h"
#include "engine/BatchMethod_Timestamp.h"
#include "engine/BatchMethod_Trim.h"
#include "engine/Batchmethod_RemovePattern.h"
#include "engine/Batchmethod_Replace.h"

namespace qorv {

namespace {

template <class T>
std::unique_ptr<TBatchMethod> Make() {
  return std::make_unique<T>();
}

const TMethodClass kMethodClasses[] = {
    {"newname", "TRenMethod_NewName", &rsMethodNameNewName, 1, Make<TBatchMethodNewName>},
    {"newcase", "TRenMethod_NewCase", &rsMethodNameNewCase, 2, Make<TBatchMethodNewCase>},
    {"remove", "TRenMethod_Remove", &rsMethodNameRemove, 4, Make<TBatchMethodRemove>},
    {"replace", "TRenMethod_Replace", &rsMethodNameReplace, 7, Make<TBatchMethodReplace>},
    {"add", "TRenMethod_Add", &rsMethodNameAdd, 8, Make<TBatchMethodAdd>},
    {"list", "TRenMethod_List", &rsMethodNameList, 9, Make<TBatchMethodList>},
    {"listreplace", "TRenMethod_ListReplace", &rsMethodNameListReplace, 10, Make<TBatchMethodListReplace>},
    {"timestamp", "TRenMethod_Timestamp", &rsMethodNameTimestamp, 14, Make<TBatchMethodTimestamp>},
    {"script", "TRenMethod_Script", &rsMethodNameScript, 16, Make<TBatchMethodScript>},
    {"move", "TRenMethod_Move", &rsMethodNameMove, 3, Make<TBatchMethodMove>},
    {"removepattern", "TRenMethod_RemovePattern", &rsMethodNameRemovePattern, 5, Make<TBatchMethodRemovePattern>},
    {"trim", "TRenMethod_Trim", &rsMethodNameTrim, 12, Make<TBatchMethodTrim>},
    {"renumber", "TRenMethod_Renumber", &rsMethodNameRenumber, 6, Make<TBatchMethodRenumber>},
    {"swap", "TRenMethod_Swap", &rsMethodNameSwap, 11, Make<TBatchMethodSwap>},
};

std::vector<const TMethodClass*> BuildMenu() {
  std::vector<const TMethodClass*> byPosition;
  for (const TMethodClass& c : kMethodClasses) byPosition.push_back(&c);
  std::sort(byPosition.begin(), byPosition.end(),
            [](const TMethodClass* a, const TMethodClass* b) { return a->MenuPosition < b->MenuPosition; });
  std::vector<const TMethodClass*> menu;
  for (const TMethodClass* c : byPosition) {
    while (static_cast<int>(menu.size()) + 1 < c->MenuPosition) menu.push_back(nullptr);
    menu.push_back(c);
  }
  return menu;
}

}  // namespace

std::span<const TMethodClass> MethodClasses() { return kMethodClasses; }

std::span<const TMethodClass* const> MethodMenu() {
  static const std::vector<const TMethodClass*> menu = BuildMenu();
  return menu;
}

const TMethodClass* FindMethodClass(std::string_view name) {
  for (const TMethodClass& c : kMethodClasses)
    if (name == c.Id) return &c;
  for (const TMethodClass& c : kMethodClasses)
    if (name == c.LegacyClassName) return &c;
  for (const TMethodClass& c : kMethodClasses)
    if (name == ResStr(*c.DisplayName)) return &c;
  return nullptr;
}

const TMethodClass* MethodClassOf(const TBatchMethod& method) {
  const std::string id = method.GetMethodName();
  for (const TMethodClass& c : kMethodClasses)
    if (id == c.Id) return &c;
  return nullptr;
}

}  // namespace qorv
