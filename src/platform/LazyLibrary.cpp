/*
 * Looks up a library file along the program's search path, and separately opens a library and
 * resolves functions from it, keeping the first failure as the error.
 */
#include "platform/LazyLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <vector>

namespace qorv {

std::string ProgramLibraryPath(const std::string& name) {
  void* program = dlopen(nullptr, RTLD_LAZY);
  Dl_serinfo size{};
  if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return name;
  std::vector<char> buffer(size.dls_size);
  auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
  *info = size;
  // The buffer must carry its own dls_size and dls_cnt before the paths are asked for, hence the
  // size request repeated on it.
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) != 0 || dlinfo(program, RTLD_DI_SERINFO, info) != 0) return name;
  for (unsigned i = 0; i < info->dls_cnt; ++i) {
    const std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + name;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return name;
}

TLibraryBinder::TLibraryBinder(const std::string& soname) : soname_(soname) {
  // RTLD_NOW makes unresolved symbols fail here, not at a later call.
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
