#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace blush {

class Fields;
class Sprite;

// One flag of the catalogue and its weight in a random pick.
struct Flag {
    int priorityPower = 1;
    Ref<Sprite> flagSprite;

    // "priorityPower", "flagSprite".
    void Reflect(Fields& fields);
};

// The flag catalogue: flags drawn with probability proportional to their weight.
class FlagSO final : public DataAsset {
public:
    std::vector<Flag> flags;
    // Scratch space of GetRandomFlag: the running totals of the weights.
    std::vector<int> flagPowers;
    // Unused; kept for the data files that carry it.
    int totalWeight = 0;

    // A flag's sprite with probability proportional to priorityPower, from one integer draw in
    // [0, total). With no flags, or a total of 0, none without a draw (a draw from an empty
    // range is not made). Negative weights count as 0.
    Sprite* GetRandomFlag();

    // "flags", "flagPowers", "totalWeight".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
