#include "game/leaderboard/LeaderboardTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/leaderboard/FlagSO.h"
#include "game/leaderboard/LeaderboardSO.h"
#include "game/leaderboard/LeaderboardController.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/LeaguesSO.h"
#include "game/leaderboard/MainPlayerLeaderboard.h"
#include "game/leaderboard/Opponent.h"
#include "game/leaderboard/ScrollViewLeaderboard.h"
#include "game/leaderboard/SpawnStar.h"
#include "game/leaderboard/TopSectionLeaderboard.h"

namespace blush {

void RegisterLeaderboardTypes(TypeRegistry& types) {
    types.RegisterDataAsset<LeaguesSO>("LeaguesSO");
    types.RegisterDataAsset<LeaderboardSO>("LeaderboardSO");
    types.RegisterDataAsset<FlagSO>("FlagSO");
    types.RegisterComponent<LeaderboardUI>("LeaderboardUI");
    types.RegisterComponent<LeaderboardController>("LeaderboardController");
    types.RegisterComponent<TopSectionLeaderboard>("TopSectionLeaderboard");
    types.RegisterComponent<ScrollViewLeaderboard>("ScrollViewLeaderboard");
    types.RegisterComponent<MainPlayerLeaderboard>("MainPlayerLeaderboard");
    types.RegisterComponent<Opponent>("Opponent");
    types.RegisterComponent<SpawnStar>("SpawnStar");
}

}  // namespace blush
