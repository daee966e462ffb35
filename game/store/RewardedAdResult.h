#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// How a rewarded ad ended.
enum class RewardedAdResult : int { Failed = 0, Skipped = 1, Finished = 2 };

template <>
struct EnumNames<RewardedAdResult> {
    static constexpr EnumName kNames[] = {{0, "Failed"}, {1, "Skipped"}, {2, "Finished"}};
};

}  // namespace blush
