#pragma once
// Start-up is timed from outside the process: with QORV_EXIT_AT_FIRST_PAINT in the environment, a program prints
// kFirstPaintMarker once its window has painted for the first time and leaves at once, skipping its shutdown.
// Header-only and QtWidgets-only, so that the benchmark's minimal Qt program uses the very same hook.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace qorv {

inline constexpr char kFirstPaintMarker[] = "first paint";

class TFirstPaintExit : public QObject {
 public:
  // A normal start pays one look at the environment.
  static void InstallIfAsked(QWidget& window) {
    if (qEnvironmentVariableIsSet("QORV_EXIT_AT_FIRST_PAINT")) window.installEventFilter(new TFirstPaintExit(&window));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Once the whole window has painted, not at its first widget.
      QTimer::singleShot(0, [] {
        std::puts(kFirstPaintMarker);
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  using QObject::QObject;
  bool seen_ = false;
};

}  // namespace qorv
