#pragma once
// The progress of long work in the GUI thread, in a window of its own with a stop button that shows only once the
// work has taken ShowAfterMs, so that quick work does not flash it. Until then the owner takes no input but keeps
// painting; afterwards the window, modal over the owner, takes the stop.

#include <QString>
#include <cstddef>
#include <functional>

#include "gui/widgets/TimeSlice.h"

class QProgressDialog;
class QWidget;

namespace qorv {

class TDelayedProgress {
 public:
  // Name is the window's object name; Label gives its text for the counts of the last Step, asked only when the
  // window follows them.
  TDelayedProgress(QWidget& owner, const char* name, const QString& stopText, std::function<QString()> label);
  ~TDelayedProgress();
  TDelayedProgress(const TDelayedProgress&) = delete;
  TDelayedProgress& operator=(const TDelayedProgress&) = delete;

  // False once stop was clicked. The window follows at most once per time slice, never per step.
  bool Step(std::size_t done, std::size_t total);
  bool Stopped() const;

  static inline int ShowAfterMs = 1000;

 private:
  void Show();
  void Update();

  QWidget& owner_;
  const char* name_;
  QString stopText_;
  std::function<QString()> label_;
  QElapsedTimer started_;
  TTimeSlice quiet_{QEventLoop::ExcludeUserInputEvents};
  TTimeSlice open_;
  QProgressDialog* dialog_ = nullptr;
  std::size_t done_ = 0, total_ = 0;
};

}  // namespace qorv
