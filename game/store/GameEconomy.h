#pragma once

#include <cstdint>

#include "framework/events/CallbackList.h"

namespace blush {

// The player's wallet: one balance stored under "PlayerMoney" (absent reads 0), never below 0
// nor above 2^31 - 1, and the event announcing every change. Reaches the run's engine.
class GameEconomy {
public:
    GameEconomy() = delete;

    static constexpr const char* kPlayerMoneyKey = "PlayerMoney";

    // The stored balance, read afresh on every call.
    static int PlayerMoney();
    // Stores the old balance plus `amount`, added in 64 bits and clamped to [0, 2^31 - 1], then
    // raises OnPlayerMoneyUpdate(new balance, whether it went up) before returning (also for 0).
    static void AdjustPlayerMoney(std::int64_t amount);
    static bool HasPlayerEnoughMoney(int amount);

    // Raised with (new balance, increased) inside AdjustPlayerMoney; per run.
    static CallbackList<int, bool>& OnPlayerMoneyUpdate();
};

}  // namespace blush
