#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace blush {

class Fields;

// One league: its title, the size of its ranking and the nominal climb per won level.
struct League {
    std::string leagueName;
    int numberOfPlayers = 0;
    int jumpNumber = 0;

    // "leagueName", "numberOfPlayers", "jumpNumber".
    void Reflect(Fields& fields);
};

// The ordered league list; a league's index is its number (the stored "CurrentLeague").
class LeaguesSO final : public DataAsset {
public:
    std::vector<League> leagues;

    // `index` clamped into the list (0 for an empty list); a stored index outside the list is
    // logged once per call by the callers that read it.
    int ClampIndex(int index) const;

    // "leagues".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
