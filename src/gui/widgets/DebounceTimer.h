#pragma once
// A restartable one-shot timer: every Restart pushes the single timeout further out, so a burst of changes gives
// one refresh. Tests shorten every interval through SetIntervalOverride.

#include <QObject>
#include <QTimer>
#include <optional>

namespace qorv {

class TDebounceTimer : public QObject {
  Q_OBJECT
 public:
  TDebounceTimer(int intervalMs, QObject* parent = nullptr);

  // Starts the interval anew, dropping a pending timeout.
  void Restart();
  void Stop();
  bool IsPending() const;
  int Interval() const;

  // Every debounce timer started from now on waits Ms instead of its own interval; nullopt ends the override.
  static void SetIntervalOverride(std::optional<int> ms);

 signals:
  void timeout();

 private:
  QTimer timer_;
  int interval_;
};

}  // namespace qorv
