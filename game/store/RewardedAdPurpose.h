#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// What a rewarded ad was asked for.
enum class RewardedAdPurpose : int { None = 0, RandomUnlock = 1, GetMoney = 2, GiftOpen = 3, ChestOpen = 4, ClaimX3 = 5 };

template <>
struct EnumNames<RewardedAdPurpose> {
    static constexpr EnumName kNames[] = {{0, "None"},     {1, "RandomUnlock"}, {2, "GetMoney"},
                                          {3, "GiftOpen"}, {4, "ChestOpen"},    {5, "ClaimX3"}};
};

}  // namespace blush
