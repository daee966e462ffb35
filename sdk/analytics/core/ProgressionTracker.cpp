#include "sdk/analytics/core/ProgressionTracker.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct ProgressionState {
    double currentLevelDuration = 0.0;
    double pausedLevelDuration = 0.0;
    double pausedTime = 0.0;
    LevelEvent lastPostedProgressionEvent = LevelEvent::None;
    float lastLevelIncrementTime = -100.0f;
    double levelStartTime = 0.0;
    bool isLevelPlaying = false;
};

ProgressionState& State() { return Engine::Current().Statics<ProgressionState>(); }

float GameTime() { return static_cast<float>(Engine::Current().Clock().GameTime()); }

SettingsStore& Settings() { return Engine::Current().Settings(); }

}  // namespace

std::int32_t ProgressionTracker::GetPlayerLevel() { return Settings().GetInt(kPlayerLevelKey, 1); }

std::string ProgressionTracker::LevelTryCountKey(std::int32_t level) {
    return fmt::format("Vesk_Player_Game_Level_{0}_Try_Count", level);
}

std::int32_t ProgressionTracker::CurrentLevelTryCount() {
    return Settings().GetInt(LevelTryCountKey(GetPlayerLevel()), 0);
}

double ProgressionTracker::CurrentLevelDuration() { return State().currentLevelDuration; }
void ProgressionTracker::SetCurrentLevelDuration(double seconds) { State().currentLevelDuration = seconds; }
double ProgressionTracker::PausedLevelDuration() { return State().pausedLevelDuration; }
void ProgressionTracker::SetPausedLevelDuration(double seconds) { State().pausedLevelDuration = seconds; }
double ProgressionTracker::PausedTime() { return State().pausedTime; }
void ProgressionTracker::SetPausedTime(double seconds) { State().pausedTime = seconds; }
LevelEvent ProgressionTracker::LastPostedProgressionEvent() { return State().lastPostedProgressionEvent; }
void ProgressionTracker::SetLastPostedProgressionEvent(LevelEvent event) { State().lastPostedProgressionEvent = event; }
float ProgressionTracker::LastLevelIncrementTime() { return State().lastLevelIncrementTime; }
void ProgressionTracker::SetLastLevelIncrementTime(float seconds) { State().lastLevelIncrementTime = seconds; }
double ProgressionTracker::LevelStartTime() { return State().levelStartTime; }
void ProgressionTracker::SetLevelStartTime(double seconds) { State().levelStartTime = seconds; }
bool ProgressionTracker::IsLevelPlaying() { return State().isLevelPlaying; }
void ProgressionTracker::SetLevelPlaying(bool playing) { State().isLevelPlaying = playing; }

void ProgressionTracker::StartLevelDurationRecord() {
    ProgressionState& state = State();
    if (state.isLevelPlaying) return;
    state.isLevelPlaying = true;
    state.levelStartTime = GameTime();
    state.pausedLevelDuration = 0.0;
}

void ProgressionTracker::StopLevelDurationRecord() {
    ProgressionState& state = State();
    state.isLevelPlaying = false;
    CalculateLevelDuration();
    state.levelStartTime = 0.0;
    state.pausedLevelDuration = 0.0;
}

void ProgressionTracker::CalculateLevelDuration() {
    ProgressionState& state = State();
    const double now = GameTime();
    state.currentLevelDuration = Utilities::RoundToOneDecimal(now - state.levelStartTime - state.pausedLevelDuration);
}

void ProgressionTracker::RecordPausedTime() { State().pausedTime = GameTime(); }

void ProgressionTracker::AddPausedDuration() {
    ProgressionState& state = State();
    if (state.pausedTime > 0.0) state.pausedLevelDuration += GameTime() - state.pausedTime;
}

void ProgressionTracker::IncrementPlayerLevel() {
    ProgressionState& state = State();
    const float now = GameTime();
    if (now - state.lastLevelIncrementTime < kLevelIncrementInterval) return;
    Settings().SetInt(kPlayerLevelKey, GetPlayerLevel() + 1);
    state.lastLevelIncrementTime = now;
}

void ProgressionTracker::IncrementLevelTryCount() {
    Settings().SetInt(LevelTryCountKey(GetPlayerLevel()), CurrentLevelTryCount() + 1);
}

}  // namespace blush
