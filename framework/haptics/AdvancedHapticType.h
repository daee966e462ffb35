#pragma once

#include <cstdint>

#include "engine/core/Reflection.h"

namespace blush {

// An advanced haptic pattern: the text asset "AHAP/NV" + the value's name, in AHAP form.
enum class AdvancedHapticType : std::int32_t {
    Boing = 0,
    Captain = 1,
    Carillon = 2,
    Dice = 3,
    Drums = 4,
    GameOver = 5,
    Gravel = 6,
    Heartbeats = 7,
    Inflate = 8,
    Laser = 9,
    Oscillate = 10,
    Reload = 11,
    Sparkle = 12,
    PowerOff = 13,
    Teleport = 14,
};

template <>
struct EnumNames<AdvancedHapticType> {
    static constexpr EnumName kNames[] = {
        {0, "Boing"},       {1, "Captain"},  {2, "Carillon"},  {3, "Dice"},       {4, "Drums"},
        {5, "GameOver"},    {6, "Gravel"},   {7, "Heartbeats"}, {8, "Inflate"},   {9, "Laser"},
        {10, "Oscillate"},  {11, "Reload"},  {12, "Sparkle"},  {13, "PowerOff"},  {14, "Teleport"},
    };
};

}  // namespace blush
