#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace blush {

class Image;
class Text;

// One row of the leaderboard: an opponent's flag, name and place number.
class Opponent final : public Component {
public:
    Ref<Image> flag;
    Ref<Text> opponentName;
    Ref<Text> placement;
    // The number the row shows.
    int placementInt = 0;

    // "#" followed by the number in decimal.
    static std::string PlaceText(int place);

    // Sets the number and its text.
    void SetPlacement(int place);
    // Moves the row's anchored y by `slideAmount` (relative) over `duration` seconds with the
    // ease, and counts its number up by `playerToSlide` over the same time.
    void Slide(float slideAmount, float duration, int playerToSlide, Ease slideEase);
    // Counts placementInt up by `playerToSlide` over `duration` seconds, the text following.
    void UpdateOpponentPlacement(float duration, int playerToSlide, Ease placementChangeEase);

    // "flag", "opponentName", "placement", "placementInt".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
