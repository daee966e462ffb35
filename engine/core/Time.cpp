/*
 * Turns frame durations into running game and real clocks, both summed as integers so that
 * precision does not fall as the totals grow. A FrameClock yields a nanosecond delta, either a
 * fixed step or the gap between two steady-clock readings, and Advance takes one such delta per
 * frame.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace blush {

std::int64_t Time::ToNanos(double seconds) {
    // NaN fails the comparison and becomes 0, as does negative infinity.
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kNanosPerSecond)));
}

void Time::Advance(std::int64_t realDeltaNs) {
    realDeltaNs = std::max<std::int64_t>(realDeltaNs, 0);
    _deltaRealNs = realDeltaNs;
    // The cap comes before the scale: a 1 s frame at scale 2 adds 666,666,666 ns of game time but
    // a full second of real time.
    const std::int64_t capped = std::min(realDeltaNs, kMaximumDeltaNs);
    _deltaGameNs = _timeScale == 1.0f
                       ? capped
                       : static_cast<std::int64_t>(std::llround(static_cast<double>(capped) * _timeScale));
    _realNs += _deltaRealNs;
    _gameNs += _deltaGameNs;
    ++_frameCount;
}

void Time::SetTimeScale(float scale) {
    _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

SimulatedClock::SimulatedClock(double stepSeconds) : _stepNs(Time::ToNanos(stepSeconds)) {}

void SimulatedClock::SetStep(double stepSeconds) { _stepNs = Time::ToNanos(stepSeconds); }

SteadyClock::SteadyClock(double firstStepSeconds) : _firstStepNs(Time::ToNanos(firstStepSeconds)) {}

std::int64_t SteadyClock::NextDeltaNs() {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    const std::int64_t delta = _last < 0 ? _firstStepNs : now - _last;
    _last = now;
    return delta;
}

}  // namespace blush
