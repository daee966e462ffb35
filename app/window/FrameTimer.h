#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace blush {

// Measures the time between presented frames and sums it up once a second: the median and
// the slowest frame of that second, and the frames per second.
class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;

    struct Summary {
        int frames = 0;
        double medianMs = 0.0;
        double slowestMs = 0.0;
        double framesPerSecond = 0.0;
    };

    // Records a frame presented at `now`; true when a second has been summed up (Last()).
    bool FramePresented(Clock::time_point now);
    // The last second's summary (zeros before the first).
    const Summary& Last() const { return _last; }
    // Milliseconds between the last two frames (0 before the second frame).
    double LastFrameMs() const { return _lastFrameMs; }

    // "16.7 ms, 60 fps (slowest 18.2 ms)".
    static std::string Describe(const Summary& summary);

private:
    Clock::time_point _previous;
    Clock::time_point _windowStart;
    bool _started = false;
    std::vector<double> _frameMs;
    Summary _last;
    double _lastFrameMs = 0.0;
};

}  // namespace blush
