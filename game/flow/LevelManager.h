#pragma once

#include <optional>

#include "framework/events/CallbackList.h"

namespace blush {

// The level's start and outcome: reports them to analytics and keeps the stored progress.
// Its state belongs to the run (fresh for every engine).
class LevelManager {
public:
    // Raised when they have subscribers; nothing in the game subscribes.
    static CallbackList<>& LevelStart();
    static CallbackList<>& LevelComplete();
    static CallbackList<>& LevelFail();

    // True between StartLevel and the level's outcome.
    static bool IsLevelPlaying();
    static void SetIsLevelPlaying(bool playing);

    // Reports the start with the reached level.
    static void StartLevel();
    // Reports completion of the current level, then unlocks the next one when this was the
    // frontier and makes it current.
    static void InitLevelComplete(std::optional<int> score = std::nullopt);
    // Reports failure with the reached level; no stored value changes.
    static void InitLevelFail(std::optional<int> score = std::nullopt);
};

}  // namespace blush
