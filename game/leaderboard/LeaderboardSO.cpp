#include "game/leaderboard/LeaderboardSO.h"

#include <limits>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

namespace blush {

void Player::Reflect(Fields& fields) {
    fields.Field("flag", flag);
    fields.Field("name", name);
    fields.Field("rank", rank);
    fields.Field("placement", placement);
}

void LeaderboardSO::Reflect(Fields& fields) {
    fields.Field("players", players);
    fields.Count("jumpNumber", jumpNumber, {std::numeric_limits<std::int32_t>::min(), kMostJump});
    fields.Field("numberOfPlayers", numberOfPlayers);
    fields.Field("mainPlayer", mainPlayer);
}

}  // namespace blush
