#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// How the items of a store tab are unlocked: not at all from the store (no unlock button), by a
// rewarded ad, or by paying the store's unlock price.
enum class UnlockableClusterType : int { None = 0, OnlyWithRewarded = 1, OnlyWithCurrency = 2 };

template <>
struct EnumNames<UnlockableClusterType> {
    static constexpr EnumName kNames[] = {{0, "None"}, {1, "OnlyWithRewarded"}, {2, "OnlyWithCurrency"}};
};

}  // namespace blush
