#include "platform/LazyLibrary.h"

#include <dlfcn.h>

namespace qorv {

TLibraryBinder::TLibraryBinder(const std::string& soname) : soname_(soname) {
  handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = dlerror();
}

void* TLibraryBinder::Symbol(const char* name) {
  if (!handle_) return nullptr;
  void* symbol = dlsym(handle_, name);
  if (!symbol && error_.empty()) error_ = soname_ + " has no " + name;
  return symbol;
}

void TLibraryBinder::Fail(const std::string& why) {
  if (error_.empty()) error_ = soname_ + " " + why;
}

}  // namespace qorv
