#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The game scene's coarse state.
enum class GameState : int { Start = 0, Detect = 1, Paint = 2, MakeUp = 3, Alive = 4, Success = 5, Fail = 6 };

template <>
struct EnumNames<GameState> {
    static constexpr EnumName kNames[] = {{0, "Start"},  {1, "Detect"},  {2, "Paint"}, {3, "MakeUp"},
                                          {4, "Alive"},  {5, "Success"}, {6, "Fail"}};
};

// The level's four virtual cameras, in the order of the children of "Cameras".
enum class CameraEnum : int { Player = 0, EndGame = 1, Success = 2, Fail = 3 };

template <>
struct EnumNames<CameraEnum> {
    static constexpr EnumName kNames[] = {{0, "Player"}, {1, "EndGame"}, {2, "Success"}, {3, "Fail"}};
};

}  // namespace blush
