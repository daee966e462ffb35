#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace blush {

class Fields;
class Sprite;

// The largest climb (jumpNumber) a league or leaderboard file may give; a larger one reads as
// this. Every place climbed is a row made at once.
inline constexpr int kMostJump = 1'000;

// One entry of the leaderboard: an opponent, or the player's own record.
struct Player {
    Ref<Sprite> flag;
    std::string name;
    // Not used by the leaderboard.
    int rank = -1;
    int placement = -1;

    // "flag", "name", "rank", "placement".
    void Reflect(Fields& fields);
};

// The leaderboard: the opponents the rows show, the ranking's size and nominal climb (both
// replaced in memory by the current league's when leagues are on) and the player's record.
class LeaderboardSO final : public DataAsset {
public:
    std::vector<Player> players;
    int jumpNumber = 10;
    int numberOfPlayers = 100;
    Player mainPlayer;

    Player& MainPlayer() { return mainPlayer; }

    // "players", "jumpNumber", "numberOfPlayers", "mainPlayer".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
