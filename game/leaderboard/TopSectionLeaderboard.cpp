#include "game/leaderboard/TopSectionLeaderboard.h"

#include <cctype>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaguesSO.h"

namespace blush {

void TopSectionLeaderboard::AssignTitle(const LeaguesSO& leagues, int leagueIndex) {
    if (leagues.leagues.empty() || !titleTxt) return;
    std::string title = leagues.leagues[static_cast<std::size_t>(leagues.ClampIndex(leagueIndex))].leagueName;
    for (char& letter : title) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    titleTxt->text = title;
}

void TopSectionLeaderboard::Reflect(Fields& fields) {
    fields.Field("titleTxt", titleTxt);
}

}  // namespace blush
