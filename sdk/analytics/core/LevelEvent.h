#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// What happened to the level being played, as the game reports it to the SDK.
enum class LevelEvent { None = 0, Start = 1, Fail = 2, Complete = 3, Quit = 4 };

template <>
struct EnumNames<LevelEvent> {
    static constexpr EnumName kNames[] = {
        {0, "None"}, {1, "Start"}, {2, "Fail"}, {3, "Complete"}, {4, "Quit"}};
};

}  // namespace blush
