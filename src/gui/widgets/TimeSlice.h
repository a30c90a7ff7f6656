#pragma once
// Long loops in the GUI thread (adding, analysing, the preview) stay responsive by letting pending events run now
// and then. Running them on every entry would cost more than the work itself, so a slice runs them at most every
// interval, and moves a progress bar only every few entries.

#include <QElapsedTimer>
#include <QEventLoop>
#include <optional>

class QProgressBar;

namespace qorv {

class TTimeSlice {
 public:
  static constexpr int kDefaultIntervalMs = 30;
  static constexpr int kEntriesPerStep = 35;

  explicit TTimeSlice(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

  // Runs pending events when the interval has passed since the last run began (or since construction); true when
  // it ran.
  bool Tick();
  // Whether the next Tick runs the events.
  bool Due() const;
  // Counts one entry; every kEntriesPerStep-th sets Bar (when given; when not on screen, only when the events are
  // due) to the entries counted so far and ticks.
  void Entry(QProgressBar* bar = nullptr);

  // Input waits while a loop runs without a dialog of its own; once one shows, its buttons must work.
  void SetFlags(QEventLoop::ProcessEventsFlags flags) { flags_ = flags; }

  int Interval() const;
  // Every slice ticks after Ms from now on instead of the default interval (0: on every call); nullopt ends it.
  static void SetIntervalOverride(std::optional<int> ms);

 private:
  QEventLoop::ProcessEventsFlags flags_;
  QElapsedTimer sinceRun_;
  int entries_ = 0;
};

}  // namespace qorv
