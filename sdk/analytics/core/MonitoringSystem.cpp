#include "sdk/analytics/core/MonitoringSystem.h"

#include <numeric>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/FPSData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct MonitoringState {
    bool isRecordFPSOn = false;
    float nextFpsRecordTime = 0.0f;
    std::vector<double> fpsRecords;
    // Whether the critical report of the current player level is known to be made, so that
    // slow frames stop reading the stored settings; forgotten whenever a level starts or ends,
    // the only moments the player level changes.
    bool criticalReportKnown = false;
};

MonitoringState& State() { return Engine::Current().Statics<MonitoringState>(); }

float GameTime() { return static_cast<float>(Engine::Current().Clock().GameTime()); }

// This frame's rate; none for a frame of zero duration.
std::optional<float> FrameRate() {
    const float duration = Engine::Current().Clock().UnscaledDeltaTime();
    if (!(duration > 0.0f)) return std::nullopt;
    return 1.0f / duration;
}

double Rounded(double fps) { return Utilities::RoundToOneDecimal(fps); }

// Sends the report once per key: nothing when the key is stored already, else the report and
// the key.
void ReportOnce(std::string_view type, const std::string& key, double fps) {
    SettingsStore& settings = Engine::Current().Settings();
    if (settings.HasKey(key)) return;
    VeskBase::MonitoringData(type, ToJson(FPSData{fps}));
    settings.SetInt(key, 1);
}

}  // namespace

std::string MonitoringSystem::CriticalFpsReportedKey(std::int32_t level) {
    return fmt::format("critical_fps_{0}_reported", level);
}

std::string MonitoringSystem::LowAverageFpsReportedKey(std::int32_t level) {
    return fmt::format("low_avg_fps_{0}_reported", level);
}

bool MonitoringSystem::isRecordFPSOn() { return State().isRecordFPSOn; }

float MonitoringSystem::nextFpsRecordTime() { return State().nextFpsRecordTime; }

const std::vector<double>& MonitoringSystem::fpsRecords() { return State().fpsRecords; }

void MonitoringSystem::ResetSystem() {
    MonitoringState& state = State();
    state.isRecordFPSOn = false;
    state.fpsRecords.clear();
    state.criticalReportKnown = false;
}

void MonitoringSystem::StartFPSCheckSystem() {
    MonitoringState& state = State();
    if (const std::optional<float> rate = FrameRate()) state.fpsRecords.push_back(Rounded(*rate));
    state.nextFpsRecordTime = GameTime() + FpsRecordPeriod;
    state.isRecordFPSOn = true;
}

void MonitoringSystem::RecordFPS() {
    MonitoringState& state = State();
    if (!state.isRecordFPSOn) return;
    const std::optional<float> rate = FrameRate();
    if (!rate) return;
    if (*rate <= kCriticalFps && !state.criticalReportKnown) {
        ReportOnce("critical_fps", CriticalFpsReportedKey(ProgressionTracker::GetPlayerLevel()), Rounded(*rate));
        state.criticalReportKnown = true;
    }
    if (GameTime() > state.nextFpsRecordTime) {
        state.nextFpsRecordTime += FpsRecordPeriod;
        state.fpsRecords.push_back(Rounded(*rate));
    }
}

void MonitoringSystem::ReportLowAverageFPSIfNeeded() {
    MonitoringState& state = State();
    // The level ends here, and with it the player level the cached answer was for.
    state.criticalReportKnown = false;
    if (state.fpsRecords.empty()) return;
    state.isRecordFPSOn = false;
    const double sum = std::accumulate(state.fpsRecords.begin(), state.fpsRecords.end(), 0.0);
    const double average = Rounded(sum / static_cast<double>(state.fpsRecords.size()));
    if (average < kLowAverageFps) {
        ReportOnce("low_avg_fps", LowAverageFpsReportedKey(ProgressionTracker::GetPlayerLevel()), average);
    }
    ResetSystem();
}

}  // namespace blush
