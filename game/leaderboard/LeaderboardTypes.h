#pragma once

namespace blush {

class TypeRegistry;

// Registers the league, leaderboard and flag data and the leaderboard's screen, list, rows and
// player card by the names scene and data files use.
void RegisterLeaderboardTypes(TypeRegistry& types);

}  // namespace blush
