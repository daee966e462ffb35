/*
 * Moves a level from start to outcome: each step reports to analytics, raises its event and
 * updates the playing flag. Completion also advances the stored progress. The events and the flag
 * live in the current engine's statics, so an engine must exist before any call.
 */
#include "game/flow/LevelManager.h"

#include "engine/core/Engine.h"
#include "game/flow/AnalyticsManager.h"
#include "game/flow/GameTrace.h"
#include "game/flow/PlayerPrefKeys.h"

namespace blush {

namespace {

struct LevelState {
    CallbackList<> levelStart;
    CallbackList<> levelComplete;
    CallbackList<> levelFail;
    bool isLevelPlaying = false;
};

LevelState& State() { return Engine::Current().Statics<LevelState>(); }

// The trace line is written even when nobody subscribes.
void Raise(const char* name, const CallbackList<>& list) {
    TraceGameEvent(name);
    if (list.HasSubscribers()) list.Invoke();
}

}  // namespace

CallbackList<>& LevelManager::LevelStart() { return State().levelStart; }
CallbackList<>& LevelManager::LevelComplete() { return State().levelComplete; }
CallbackList<>& LevelManager::LevelFail() { return State().levelFail; }

bool LevelManager::IsLevelPlaying() { return State().isLevelPlaying; }
void LevelManager::SetIsLevelPlaying(bool playing) { State().isLevelPlaying = playing; }

void LevelManager::StartLevel() {
    AnalyticsManager::LogLevelStartEvent(PlayerPrefKeys::ReachedLevel());
    Raise("LevelManager.LevelStart", State().levelStart);
    // Set after the raise, so LevelStart subscribers still read the flag as it was before.
    State().isLevelPlaying = true;
}

void LevelManager::InitLevelComplete(std::optional<int> score) {
    State().isLevelPlaying = false;
    const int level = PlayerPrefKeys::CurrentLevel();
    AnalyticsManager::LogLevelCompleteEvent(level, score);
    Raise("LevelManager.LevelComplete", State().levelComplete);
    // With current 3 and reached 3, both become 4. Replaying level 2 with reached 5 leaves reached
    // at 5 and makes 3 current, so a replay never lowers the reached level.
    if (PlayerPrefKeys::CurrentLevel() >= PlayerPrefKeys::ReachedLevel()) PlayerPrefKeys::SetReachedLevel(level + 1);
    PlayerPrefKeys::SetCurrentLevel(level + 1);
}

void LevelManager::InitLevelFail(std::optional<int> score) {
    State().isLevelPlaying = false;
    AnalyticsManager::LogLevelFailEvent(PlayerPrefKeys::ReachedLevel(), score);
    Raise("LevelManager.LevelFail", State().levelFail);
}

}  // namespace blush
