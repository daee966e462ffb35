#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace blush {

// The SDK's frame-rate monitoring of the level being played, per engine run. From a level's
// start it samples the frame rate every FpsRecordPeriod seconds of game time; a frame at or
// below kCriticalFps is reported once per player level ("critical_fps"), and a level that ends
// with an average below kLowAverageFps is reported once per player level ("low_avg_fps").
//
// A frame's rate is 1 / its unscaled duration, in single precision; samples and reports are
// rounded to one decimal, half to even. A frame of zero duration has no rate and is skipped.
class MonitoringSystem {
public:
    MonitoringSystem() = delete;

    // Game seconds between two samples.
    static constexpr float FpsRecordPeriod = 2.0f;
    static constexpr float kCriticalFps = 15.0f;
    static constexpr double kLowAverageFps = 30.0;

    // Stored-settings keys that mark a player level as reported: "critical_fps_<level>_reported",
    // "low_avg_fps_<level>_reported" (1 once reported, absent before).
    static std::string CriticalFpsReportedKey(std::int32_t level);
    static std::string LowAverageFpsReportedKey(std::int32_t level);

    // Whether the frame rate is being sampled.
    static bool isRecordFPSOn();
    // Game time after which the next sample is taken.
    static float nextFpsRecordTime();
    // The samples of the level being played, oldest first.
    static const std::vector<double>& fpsRecords();

    // Stops sampling and drops the samples.
    static void ResetSystem();
    // Starts sampling: this frame's rate is the first sample, the next comes FpsRecordPeriod
    // later.
    static void StartFPSCheckSystem();
    // The per-frame step (the SDK component's Update; nothing while sampling is off). Reports a
    // frame at or below kCriticalFps unless the player level was reported already, and takes a
    // sample once the game time has passed nextFpsRecordTime. Reads the stored settings only on
    // such slow frames, and no more once the level is known to be reported.
    static void RecordFPS();
    // At a level's end: with samples, stops sampling, reports their average (rounded) when it is
    // below kLowAverageFps and the player level was not reported yet, and resets the system.
    // Without samples, nothing.
    static void ReportLowAverageFPSIfNeeded();
};

}  // namespace blush
