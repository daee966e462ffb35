/*
 * Turns the moments at which frames are presented into frame times, gathers them for at least a
 * second and then condenses them into one summary. The first call only starts the clock, so five
 * calls give four frame times.
 */
#include "app/window/FrameTimer.h"

#include <fmt/format.h>

#include <algorithm>

namespace blush {

bool FrameTimer::FramePresented(Clock::time_point now) {
    if (!_started) {
        _started = true;
        _previous = _windowStart = now;
        return false;
    }
    _lastFrameMs = std::chrono::duration<double, std::milli>(now - _previous).count();
    _previous = now;
    _frameMs.push_back(_lastFrameMs);
    const double elapsed = std::chrono::duration<double>(now - _windowStart).count();
    if (elapsed < 1.0)
        return false;
    std::vector<double> sorted = _frameMs;
    std::sort(sorted.begin(), sorted.end());
    _last.frames = static_cast<int>(sorted.size());
    // With an even count this is the upper of the two middle values: index 2 of 4 frames.
    _last.medianMs = sorted[sorted.size() / 2];
    _last.slowestMs = sorted.back();
    _last.framesPerSecond = static_cast<double>(sorted.size()) / elapsed;
    _frameMs.clear();
    _windowStart = now;
    return true;
}

std::string FrameTimer::Describe(const Summary& summary) {
    return fmt::format("{:.1f} ms, {:.0f} fps (slowest {:.1f} ms)", summary.medianMs,
                       summary.framesPerSecond, summary.slowestMs);
}

}  // namespace blush
