#include "game/leaderboard/FlagSO.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"

namespace blush {

void Flag::Reflect(Fields& fields) {
    fields.Field("priorityPower", priorityPower);
    fields.Field("flagSprite", flagSprite);
}

Sprite* FlagSO::GetRandomFlag() {
    flagPowers.clear();
    // 64-bit totals so that large weights cannot overflow; the scratch list saturates.
    long long total = 0;
    for (const Flag& flag : flags) {
        total += std::max(flag.priorityPower, 0);
        flagPowers.push_back(static_cast<int>(std::min<long long>(total, INT_MAX)));
    }
    if (total <= 0)
        return nullptr;
    const int r = Engine::Current().Rng().Range(0, static_cast<int>(std::min<long long>(total, INT_MAX)));
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (r < flagPowers[i])
            return flags[i].flagSprite.Get();
    }
    return nullptr;
}

void FlagSO::Reflect(Fields& fields) {
    fields.Field("flags", flags);
    fields.Field("flagPowers", flagPowers);
    fields.Field("totalWeight", totalWeight);
}

}  // namespace blush
