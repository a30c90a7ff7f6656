/*
 * Wraps a single-shot QTimer and passes its timeout on as its own signal.
 */
#include "gui/widgets/DebounceTimer.h"

namespace qorv {

namespace {
std::optional<int> g_intervalOverride;
}

TDebounceTimer::TDebounceTimer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &TDebounceTimer::timeout);
}

// The wait is worked out at this moment, so a later change of the override leaves a running timer
// as it is.
void TDebounceTimer::Restart() { timer_.start(Interval()); }

void TDebounceTimer::Stop() { timer_.stop(); }

bool TDebounceTimer::IsPending() const { return timer_.isActive(); }

int TDebounceTimer::Interval() const { return g_intervalOverride.value_or(interval_); }

void TDebounceTimer::SetIntervalOverride(std::optional<int> ms) { g_intervalOverride = ms; }

}  // namespace qorv
