#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// How a level button shows its level: done, the one to play next, or not reached yet.
enum class LevelUIStage : int { Success = 0, CurrentLevel = 1, Locked = 2 };

template <>
struct EnumNames<LevelUIStage> {
    static constexpr EnumName kNames[] = {{0, "Success"}, {1, "CurrentLevel"}, {2, "Locked"}};
};

}  // namespace blush
