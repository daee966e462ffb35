#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace blush {

class GameObject;
class LeaderboardSO;
class Outline;
class Prefab;
class RectTransform;
class Routine;
class Text;

// The player's card on the leaderboard: it grows, shows a bobbing arrow while its number
// counts down to the new place, shrinks back, bursts into stars and, when the player reaches
// the top, rises the last two places. Its place is the stored "playerPlacement".
class MainPlayerLeaderboard final : public Component {
public:
    static constexpr float kScaleUp = 1.07f;
    static constexpr float kArrowRise = 30.0f;
    static constexpr float kArrowSeconds = 0.6f;
    static constexpr int kArrowLoops = 10;

    Ref<GameObject> risingImg;
    AnimationCurve scaleDownCurve;
    Ref<Text> placementText;
    Ref<RectTransform> mainPlayerRT;
    Ref<Prefab> spawnStar;
    Ref<Outline> playerOutline;
    int playerPlacement = 0;
    std::string playerPlacementString = "playerPlacement";
    float scaleDownDuration = 0.2f;
    float scaleUpDuration = 0.3f;
    // Not used by the burst, whose star count is the template's.
    int starNumber = 50;

    // The first showing stores numberOfPlayers - floor(extraPlayers / 2) as the place; then
    // the stored place (below 1, logged and read as 1) becomes the card's place and the
    // leaderboard's mainPlayer placement.
    void InitPlayerPlacements(LeaderboardSO& leaderboard, int extraPlayers);
    // mainPlayer's placement is the card's place; the card shows "#" and the place.
    void AssignMainPlayer(LeaderboardSO& leaderboard);
    // Counts the shown place down to 3 (`shouldJumpToOne`) or by `deflectedJumpValue` over
    // `duration` seconds with the ease; each update in which the number fell below every
    // earlier one asks for one RigidImpact haptic.
    void UpdateMainPlayerPlacement(int deflectedJumpValue, float duration, bool shouldJumpToOne, Ease ease);
    // Rises `playersToSlide` pitches over `firstPlaceDuration` (linear) while the place counts
    // down by as many, then runs the finish (ScrollFinishSequence) and `OnComplete`.
    void JumpToFirstPosition(float playerRectDif, int playersToSlide, float firstPlaceDuration,
                             std::function<void()> OnComplete);
    // Grows to 1.07 over scaleUpDuration, then shows the arrow and bobs it.
    void ScaleUpPlayer();
    // Shrinks back to 1 over scaleDownDuration along scaleDownCurve; ends when it is done.
    Routine ScaleDownPlayer();
    // Hides the arrow, shrinks, bursts, turns the outline off, then `OnComplete`.
    Routine ScrollFinishSequence(std::function<void()> OnComplete);
    // A star burst from the template, made under the card and moved onto the screen.
    void SpawnStars(int starCount = 50);
    // The arrow rises 30 units and back, ten times over 0.6 s each.
    void AnimateRisingIcon();
    void EnableRisingImg();
    void DisableRisingImg();
    void EnableOutline();
    void DisableOutline();
    int GetPlayerPlacement() const { return playerPlacement; }
    float GetScaleUpDuration() const { return scaleUpDuration; }

    // The stored place; `absent` when there is none.
    int StoredPlacement(int absent) const;
    void StorePlacement(int place) const;

    void Awake() override;
    // "risingImg", "scaleDownCurve", "placementText", "mainPlayerRT", "spawnStar",
    // "playerOutline", "playerPlacementString", "scaleDownDuration", "scaleUpDuration",
    // "starNumber".
    void Reflect(Fields& fields) override;

private:
    void ShowPlacement(int place);
};

}  // namespace blush
