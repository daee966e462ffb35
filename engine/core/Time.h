#pragma once

#include <cstdint>

namespace blush {

// The frame clocks. Time is kept in whole nanoseconds and read as seconds: game time (scaled,
// each frame's step capped), real time (unscaled), their deltas and the frame count.
class Time {
public:
    static constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
    static constexpr std::int64_t kMaximumDeltaNs = kNanosPerSecond / 3;

    // Seconds to whole nanoseconds, rounded to nearest.
    static std::int64_t ToNanos(double seconds);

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

// A fixed step per frame, for tests and the headless host.
class SimulatedClock final : public FrameClock {
public:
    explicit SimulatedClock(double stepSeconds = 1.0 / 60.0);
    std::int64_t NextDeltaNs() override { return _stepNs; }
    std::int64_t StepNs() const { return _stepNs; }
    void SetStep(double stepSeconds);

private:
    std::int64_t _stepNs;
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
