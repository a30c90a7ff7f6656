#pragma once
// A system library opened at its first use rather than by the dynamic loader at every start, so that it and all it
// pulls in cost only the runs that need it. The user includes the library's own header for the types only and binds
// each function it calls by name.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace qorv {

// Name in the first folder of the program's own library search path (its RUNPATH with $ORIGIN expanded, then the
// system's folders) that holds it, else Name as it is. Opening by the whole path keeps the program's folders in the
// search when the caller of dlopen is not the program (a sanitizer's interceptor).
std::string ProgramLibraryPath(const std::string& name);

// Hands an opened library's functions to their pointers by name. A library that cannot be opened, or the first
// function missing, becomes the error, and then none of the pointers may be called.
class TLibraryBinder {
 public:
  explicit TLibraryBinder(const std::string& soname);

  template <class Fn>
  void operator()(Fn*& fn, const char* name) {
    fn = reinterpret_cast<Fn*>(Symbol(name));
  }
  bool Ok() const { return error_.empty(); }
  // For a library with every function that still cannot be used (it did not start).
  void Fail(const std::string& why);
  const std::string& Error() const { return error_; }

 private:
  void* Symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

// TFunctions binds its function pointers in its constructor from a TLibraryBinder&. The library is opened by the
// first Open, from whichever thread, and never closed: a function of it may still run on another thread.
template <class TFunctions>
class TLazyLibrary {
 public:
  struct TOpened {
    explicit TOpened(TLibraryBinder& bind) : Fn(bind), Error(bind.Error()) {}
    TFunctions Fn;
    std::string Error;  // empty when the library can be used
  };

  // A non-empty notice is said on stderr, with the reason, when the library cannot be opened.
  explicit TLazyLibrary(std::string soname, std::string notice = {})
      : soname_(std::move(soname)), notice_(std::move(notice)) {}

  // Never null; its Error says why the functions cannot be used.
  std::shared_ptr<const TOpened> Open() {
    const std::lock_guard lock(mutex_);
    if (!opened_) {
      TLibraryBinder bind(soname_);
      opened_ = std::make_shared<const TOpened>(bind);
      if (!opened_->Error.empty() && !notice_.empty())
        std::fprintf(stderr, "%s: %s\n", notice_.c_str(), opened_->Error.c_str());
    }
    return opened_;
  }

  // The next Open opens Soname instead, for tests of a missing library; who holds the present one keeps it.
  void Use(std::string soname) {
    const std::lock_guard lock(mutex_);
    soname_ = std::move(soname);
    opened_.reset();
  }

 private:
  std::mutex mutex_;
  std::string soname_;
  const std::string notice_;
  std::shared_ptr<const TOpened> opened_;
};

}  // namespace qorv
