#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class LeaguesSO;
class Text;

// The leaderboard's title area.
class TopSectionLeaderboard final : public Component {
public:
    Ref<Text> titleTxt;

    // The title becomes league `leagueIndex`'s name in upper case (an index outside the list
    // is clamped into it; an empty list leaves the title as it is).
    void AssignTitle(const LeaguesSO& leagues, int leagueIndex);

    // "titleTxt".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
