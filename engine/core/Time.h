#pragma once

#include <cstdint>

namespace blush {

// The frame clocks. Time is kept in whole nanoseconds and read as seconds: game time (scaled,
// each frame's step capped), real time (unscaled), their deltas and the frame count.
class Time {
public:
    static constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
    static constexpr std::int64_t kMaximumDeltaNs = kNanosPerSecond / 3;
    // The longest duration the clocks count (about 73 years); longer ones saturate to it, and
    // a clock plus such a duration still fits.
    static constexpr std::int64_t kLongestNanos = INT64_MAX / 4;
    static constexpr double kLongestSeconds = static_cast<double>(kLongestNanos / kNanosPerSecond);
    // How early a timed wait may end: a deadline within this of the clock counts as reached, so
    // a length that a frame step or a float holds only nearly ends in its own frame.
    static constexpr std::int64_t kWaitToleranceNs = 1000;

    // Seconds to whole nanoseconds, rounded to nearest; saturates at +-kLongestNanos (infinities
    // included), NaN is 0.
    static std::int64_t ToNanos(double seconds);
    // A single-precision length as the decimal it reads as: 0.3f is 0.3 s, not 0.3000000119 s.
    static double FromFloat(float seconds);
    // `nowNs` plus `durationNs`, saturating instead of overflowing.
    static std::int64_t Later(std::int64_t nowNs, std::int64_t durationNs);
    // Whether a clock at `nowNs` has reached `deadlineNs`, within kWaitToleranceNs.
    static bool Reached(std::int64_t nowNs, std::int64_t deadlineNs) { return nowNs >= deadlineNs - kWaitToleranceNs; }

    // Starts a frame that lasted `realDeltaNs` of real time.
    void Advance(std::int64_t realDeltaNs);

    // Game time in seconds since start-up (scaled).
    double GameTime() const { return static_cast<double>(_gameNs) / kNanosPerSecond; }
    // Game seconds of this frame: min(real delta, 1/3 s) * time scale.
    float DeltaTime() const { return static_cast<float>(static_cast<double>(_deltaGameNs) / kNanosPerSecond); }
    double UnscaledTime() const { return static_cast<double>(_realNs) / kNanosPerSecond; }
    float UnscaledDeltaTime() const { return static_cast<float>(static_cast<double>(_deltaRealNs) / kNanosPerSecond); }
    double RealtimeSinceStartup() const { return UnscaledTime(); }
    float TimeScale() const { return _timeScale; }
    // Negative or non-finite scales are taken as 0.
    void SetTimeScale(float scale);
    // Frames started so far; 1 during the first frame.
    std::int64_t FrameCount() const { return _frameCount; }

    std::int64_t GameNanos() const { return _gameNs; }
    std::int64_t RealNanos() const { return _realNs; }
    std::int64_t DeltaGameNanos() const { return _deltaGameNs; }
    std::int64_t DeltaRealNanos() const { return _deltaRealNs; }

private:
    std::int64_t _gameNs = 0;
    std::int64_t _realNs = 0;
    std::int64_t _deltaGameNs = 0;
    std::int64_t _deltaRealNs = 0;
    std::int64_t _frameCount = 0;
    float _timeScale = 1.0f;
};

// Where a frame's real duration comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real nanoseconds since the previous frame started.
    virtual std::int64_t NextDeltaNs() = 0;
};

// A fixed step per frame, for tests and the headless host. The time after n frames is n steps
// rounded once to whole nanoseconds, so no rounding error builds up: at 30 frames per second
// frame 15 ends at exactly 0.5 s.
class SimulatedClock final : public FrameClock {
public:
    explicit SimulatedClock(double stepSeconds = 1.0 / 60.0);
    std::int64_t NextDeltaNs() override;
    // The step rounded to whole nanoseconds (single frames may be a nanosecond longer).
    std::int64_t StepNs() const { return Time::ToNanos(_stepSeconds); }
    // Steps from now on; the time already counted stays.
    void SetStep(double stepSeconds);

private:
    double _stepSeconds;
    std::int64_t _frames = 0;     // since the step was set
    std::int64_t _countedNs = 0;  // handed out since the step was set
};

// The measured time between frames, for the window; the first frame counts one nominal step.
class SteadyClock final : public FrameClock {
public:
    explicit SteadyClock(double firstStepSeconds = 1.0 / 60.0);
    std::int64_t NextDeltaNs() override;

private:
    std::int64_t _firstStepNs;
    std::int64_t _last = -1;
};

}  // namespace blush
