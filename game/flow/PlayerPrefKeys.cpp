#include "game/flow/PlayerPrefKeys.h"

#include <algorithm>
#include <string>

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

// A stored level outside 1 to kMostLevel (a damaged store, or a count that would wrap) is
// logged and stored back clamped into that range.
int ReadLevel(const char* key) {
    const int stored = Read(key, 1);
    const int level = std::clamp(stored, 1, PlayerPrefKeys::kMostLevel);
    if (level != stored) {
        Helper::LogWarning(std::string(key) + " outside 1 to " + std::to_string(PlayerPrefKeys::kMostLevel), stored,
                           "stored as", level);
        Engine::Current().Settings().SetInt(key, level);
    }
    return level;
}

void WriteLevel(const char* key, const char* label, int value) {
    Write(key, label, std::clamp(value, 1, PlayerPrefKeys::kMostLevel));
}

}  // namespace

int PlayerPrefKeys::ReachedLevel() { return ReadLevel("ReachedLevel"); }
void PlayerPrefKeys::SetReachedLevel(int value) { WriteLevel("ReachedLevel", "-----> ReachedLevel Set : ", value); }
int PlayerPrefKeys::CurrentLevel() { return ReadLevel("CurrentLevel"); }
void PlayerPrefKeys::SetCurrentLevel(int value) { WriteLevel("CurrentLevel", "-----> CurrentLevel Set : ", value); }
int PlayerPrefKeys::CurrentLeague() { return Read("CurrentLeague", 0); }
void PlayerPrefKeys::SetCurrentLeague(int value) { Write("CurrentLeague", "-----> CurrentLeague Set : ", value); }

}  // namespace blush
