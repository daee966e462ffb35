#pragma once

#include <cstdint>

#include "engine/core/Reflection.h"

namespace blush {

// How strongly the leaderboard's climb is scaled: Low 0.5, Default 1.0, High 1.5.
enum class JumpStrengths : std::int32_t {
    Low = 0,
    Default = 1,
    High = 2,
};

template <>
struct EnumNames<JumpStrengths> {
    static constexpr EnumName kNames[] = {{0, "Low"}, {1, "Default"}, {2, "High"}};
};

}  // namespace blush
