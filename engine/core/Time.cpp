#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace blush {

std::int64_t Time::ToNanos(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double nanos = seconds * static_cast<double>(kNanosPerSecond);
    constexpr auto kLongest = static_cast<double>(kLongestNanos);
    if (nanos >= kLongest) return kLongestNanos;
    if (nanos <= -kLongest) return -kLongestNanos;
    return static_cast<std::int64_t>(std::llround(nanos));
}

double Time::FromFloat(float seconds) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double decimal = static_cast<double>(seconds);
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

std::int64_t Time::Later(std::int64_t nowNs, std::int64_t durationNs) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(nowNs, durationNs, &sum)) return durationNs > 0 ? INT64_MAX : INT64_MIN;
    return sum;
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

SimulatedClock::SimulatedClock(double stepSeconds) : _stepSeconds(stepSeconds) {}

std::int64_t SimulatedClock::NextDeltaNs() {
    ++_frames;
    // In long double, so n x step is exact enough to round once for any frame count reached.
    const long double nanos =
        static_cast<long double>(_frames) * _stepSeconds * static_cast<long double>(Time::kNanosPerSecond);
    const std::int64_t counted = !(nanos > 0.0L)                                          ? 0
                                 : nanos >= static_cast<long double>(Time::kLongestNanos) ? Time::kLongestNanos
                                                                                          : std::llround(nanos);
    const std::int64_t delta = counted - _countedNs;
    _countedNs = counted;
    return delta;
}

void SimulatedClock::SetStep(double stepSeconds) {
    _stepSeconds = stepSeconds;
    _frames = 0;
    _countedNs = 0;
}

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
