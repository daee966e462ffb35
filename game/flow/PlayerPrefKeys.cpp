/*
 * Keeps the player's progress as integers in the engine's settings store. Nothing is cached here,
 * so each getter sees the latest write.
 */
#include "game/flow/PlayerPrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "framework/util/Helper.h"

namespace blush {

namespace {

int Read(const char* key, int absent) {
    return Engine::Current().Settings().GetInt(key, absent);
}

// Logs the value, then stores it without a range check.
void Write(const char* key, const char* label, int value) {
    Helper::Log(label, value);
    Engine::Current().Settings().SetInt(key, value);
}

}  // namespace

// With nothing stored yet, both the reached and the current level read as 1, the first level,
// while the league reads as 0.
int PlayerPrefKeys::ReachedLevel() { return Read("ReachedLevel", 1); }
void PlayerPrefKeys::SetReachedLevel(int value) { Write("ReachedLevel", "-----> ReachedLevel Set : ", value); }
int PlayerPrefKeys::CurrentLevel() { return Read("CurrentLevel", 1); }
void PlayerPrefKeys::SetCurrentLevel(int value) { Write("CurrentLevel", "-----> CurrentLevel Set : ", value); }
int PlayerPrefKeys::CurrentLeague() { return Read("CurrentLeague", 0); }
void PlayerPrefKeys::SetCurrentLeague(int value) { Write("CurrentLeague", "-----> CurrentLeague Set : ", value); }

}  // namespace blush
