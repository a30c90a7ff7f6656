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

bool TTimeSlice::Tick() {
  if (sinceRun_.elapsed() < Interval()) return false;
  QCoreApplication::processEvents(flags_);
  sinceRun_.restart();
  return true;
}

void TTimeSlice::Entry(QProgressBar* bar) {
  if (++entries_ % kEntriesPerStep != 0) return;
  if (bar) bar->setValue(std::min(entries_, bar->maximum()));
  Tick();
}

}  // namespace qorv
