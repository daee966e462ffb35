#include "game/leaderboard/LeaguesSO.h"

#include <algorithm>
#include <limits>

#include "engine/core/Reflection.h"
#include "game/leaderboard/LeaderboardSO.h"

namespace blush {

void League::Reflect(Fields& fields) {
    fields.Field("leagueName", leagueName);
    fields.Field("numberOfPlayers", numberOfPlayers);
    fields.Count("jumpNumber", jumpNumber, {std::numeric_limits<std::int32_t>::min(), kMostJump});
}

int LeaguesSO::ClampIndex(int index) const {
    if (leagues.empty())
        return 0;
    return std::clamp(index, 0, static_cast<int>(leagues.size()) - 1);
}

void LeaguesSO::Reflect(Fields& fields) {
    fields.Field("leagues", leagues);
}

}  // namespace blush
