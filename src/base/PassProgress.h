#pragma once
// A pass over many items (a method, the runner's checks) reports every so many items, so that a front end that
// runs it in its only thread can let events through now and then; what it installs may end the run by throwing.

#include <cstddef>
#include <functional>

namespace qorv {

class TPassProgress {
 public:
  static constexpr std::size_t kStep = 1024;

  // Counts the item at Position of the pass: every kStep-th calls OnProgress.
  void Item(std::size_t position) const {
    if ((position + 1) % kStep == 0 && OnProgress) OnProgress();
  }

  std::function<void()> OnProgress;
};

}  // namespace qorv
