/*
 * Holds the one table that ties each method class to its names, its menu place, its factory and
 * its type tests. Lookups scan the table and return pointers to its rows, which stay valid for the
 * whole program, or nullptr. The menu is derived from the same rows, so a new method needs only
 * its header and a row here.
 */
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
#include "engine/BatchMethod_RemovePattern.h"
#include "engine/BatchMethod_Replace.h"

namespace qorv {

namespace {

// Gives every class a factory of the same signature, so that a plain function pointer fits in the
// row.
template <class T>
std::unique_ptr<TBatchMethod> Make() {
  return std::make_unique<T>();
}

template <class T>
bool IsA(const TBatchMethod& method) {
  return dynamic_cast<const T*>(&method) != nullptr;
}

template <class T>
constexpr TMethodClass Row(const char* legacyClassName, const TResourceString& displayName, int menuPosition) {
  // The values follow the field order of TMethodClass. The display name is kept by address, so its
  // text is looked up only when a name is compared.
  return {T::kMethodId, legacyClassName, &displayName, menuPosition, Make<T>, &typeid(T), IsA<T>};
}

// Row order decides which match a lookup finds first; the menu order comes from the last number
// alone, which must differ from row to row.
const TMethodClass kMethodClasses[] = {
    Row<TBatchMethodNewName>("TRenMethod_NewName", rsMethodNameNewName, 1),
    Row<TBatchMethodNewCase>("TRenMethod_NewCase", rsMethodNameNewCase, 2),
    Row<TBatchMethodRemove>("TRenMethod_Remove", rsMethodNameRemove, 4),
    Row<TBatchMethodReplace>("TRenMethod_Replace", rsMethodNameReplace, 7),
    Row<TBatchMethodAdd>("TRenMethod_Add", rsMethodNameAdd, 8),
    Row<TBatchMethodList>("TRenMethod_List", rsMethodNameList, 9),
    Row<TBatchMethodListReplace>("TRenMethod_ListReplace", rsMethodNameListReplace, 10),
    Row<TBatchMethodTimestamp>("TRenMethod_Timestamp", rsMethodNameTimestamp, 14),
    Row<TBatchMethodScript>("TRenMethod_Script", rsMethodNameScript, 16),
    Row<TBatchMethodMove>("TRenMethod_Move", rsMethodNameMove, 3),
    Row<TBatchMethodRemovePattern>("TRenMethod_RemovePattern", rsMethodNameRemovePattern, 5),
    Row<TBatchMethodTrim>("TRenMethod_Trim", rsMethodNameTrim, 12),
    Row<TBatchMethodRenumber>("TRenMethod_Renumber", rsMethodNameRenumber, 6),
    Row<TBatchMethodSwap>("TRenMethod_Swap", rsMethodNameSwap, 11),
};

std::vector<const TMethodClass*> BuildMenu() {
  std::vector<const TMethodClass*> byPosition;
  for (const TMethodClass& c : kMethodClasses) byPosition.push_back(&c);
  std::sort(byPosition.begin(), byPosition.end(),
            [](const TMethodClass* a, const TMethodClass* b) { return a->MenuPosition < b->MenuPosition; });
  std::vector<const TMethodClass*> menu;
  // Fills skipped positions: after position 12 the menu has 12 entries, so for position 14 one
  // nullptr goes in as the 13th and the method becomes the 14th.
  for (const TMethodClass* c : byPosition) {
    while (static_cast<int>(menu.size()) + 1 < c->MenuPosition) menu.push_back(nullptr);
    menu.push_back(c);
  }
  return menu;
}

}  // namespace

std::span<const TMethodClass> MethodClasses() { return kMethodClasses; }

std::span<const TMethodClass* const> MethodMenu() {
  // Built on the first call and kept, so the returned span stays valid.
  static const std::vector<const TMethodClass*> menu = BuildMenu();
  return menu;
}

// Three full passes rather than one, so an id in a late row wins over a legacy or display name in
// an early one.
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
  // No class of the table derives from another, so the first that the method is one of is its own.
  for (const TMethodClass& c : kMethodClasses)
    if (c.IsA(method)) return &c;
  return nullptr;
}

// Compares the exact type, so a class derived from one in the table gives nullptr here, unlike in
// the overload above.
const TMethodClass* MethodClassOf(const std::type_info& type) {
  for (const TMethodClass& c : kMethodClasses)
    if (type == *c.Type) return &c;
  return nullptr;
}

}  // namespace qorv
