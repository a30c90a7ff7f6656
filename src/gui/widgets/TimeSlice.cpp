#include "gui/widgets/TimeSlice.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

namespace qorv {

namespace {
std::optional<int> gIntervalOverride;
}

TTimeSlice::TTimeSlice(QEventLoop::ProcessEventsFlags flags) : flags_(flags) { sinceRun_.start(); }

int TTimeSlice::Interval() const { return gIntervalOverride.value_or(kDefaultIntervalMs); }

void TTimeSlice::SetIntervalOverride(std::optional<int> ms) { gIntervalOverride = ms; }

bool TTimeSlice::Due() const { return sinceRun_.elapsed() >= Interval(); }

bool TTimeSlice::Tick() {
  if (!Due()) return false;
  // The interval counts from the start of the events, so that slow ones (a paint) do not stretch the time until
  // the next; events that take most of a slice still leave the work the rest of one.
  sinceRun_.restart();
  QCoreApplication::processEvents(flags_);
  if (sinceRun_.elapsed() > Interval() / 2) sinceRun_.restart();
  return true;
}

void TTimeSlice::Entry(QProgressBar* bar) {
  if (++entries_ % kEntriesPerStep != 0) return;
  // Setting a bar costs more than the entries between two steps: one not on screen yet (its dialog shows after a
  // delay) is set once a slice, which is as often as its dialog looks whether it is due.
  if (bar && (bar->isVisible() || Due())) bar->setValue(std::min(entries_, bar->maximum()));
  Tick();
}

}  // namespace qorv
