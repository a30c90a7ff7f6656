#pragma once
// The tests and the screens tool find controls by their object names; the program hands them on as pointers.

#include <QObject>
#include <string>

#include "base/Errors.h"

namespace qorv {

// Root's descendant Name of type T; a missing one is raised, so that the test fails at the name it looked for.
template <class T>
T& Control(const QObject& root, const char* name) {
  T* control = root.findChild<T*>(name);
  if (!control) throw Exception(std::string("No control ") + name);
  return *control;
}

}  // namespace qorv
