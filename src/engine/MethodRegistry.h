#pragma once
// The renaming methods a method list can hold, one row each: the loader, the method menu and the editor frames
// all take them from here.

#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>

#include "base/ResourceStrings.h"
#include "engine/BatchMethod.h"

namespace qorv {

struct TMethodClass {
  const char* Id;               // "methodname" in method-list files, the class's kMethodId
  const char* LegacyClassName;  // the class name that files of earlier versions give
  const TResourceString* DisplayName;
  // Place in the method menu, from 1; a number left out puts a separator there.
  int MenuPosition;
  std::unique_ptr<TBatchMethod> (*Create)();
  const std::type_info* Type;   // what Create makes
  bool (*IsA)(const TBatchMethod& method);  // Method is of this class or derives from it
};

// Every method class, in the order names are looked up.
std::span<const TMethodClass> MethodClasses();
// The method menu in its order; nullptr marks a separator.
std::span<const TMethodClass* const> MethodMenu();
// The class for an id, a legacy class name or a display name in the current language, tried in that order over
// the whole table and compared exactly; nullptr for none.
const TMethodClass* FindMethodClass(std::string_view name);
// The class of a method by its type (a class derived from one of the table counts as that one); nullptr for a
// method outside the table (the output-folder method).
const TMethodClass* MethodClassOf(const TBatchMethod& method);
const TMethodClass* MethodClassOf(const std::type_info& type);
// The row of Method, a class of the table: for those that attach something of their own to each class.
template <class Method>
const TMethodClass& MethodClassFor() {
  return *MethodClassOf(typeid(Method));
}

}  // namespace qorv
