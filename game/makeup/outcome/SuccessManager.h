#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "framework/Singleton.h"
#include "game/makeup/outcome/SuccessEnum.h"

namespace blush {

class GameObject;
class Text;
class Transform;

// Turns the end of the customer's walk out into the level's success: the success haptic, then
// the UI manager's success completion, once per level and never after the level has failed. Its
// success text (GameEnvironment's) starts invisible.
//
// It also carries a rating presentation that the makeup level flow does not call: OnPassed
// rates how close a passed object went by `_player` and ShowRating puts a random word of the
// rating in the success text, tinted, animated by the rating text sequence, with a medium
// haptic.
class SuccessManager final : public Singleton<SuccessManager> {
public:
    // Distances (world units) below which a pass rates High, then Medium; Low otherwise.
    static constexpr float kHighDistance = 1.0f;
    static constexpr float kMediumDistance = 1.45f;
    // How far the rating text rises and falls, in local units.
    static constexpr float kTextRise = 150.0f;

    // The rating of a pass at `distance` from the player.
    static SuccessEnum RatingForDistance(float distance);
    // The text tint of a rating (opaque).
    static Color RatingTint(SuccessEnum rating);
    // The words a rating draws from; empty before Start.
    const std::vector<std::string>& GraduationTexts(SuccessEnum rating) const;

    // The last rating shown.
    SuccessEnum LastRating() const { return _successEnum; }
    // Whether this level's success went through.
    bool IsSuccess() const { return _isSuccess; }

    // Rates `passed` by its distance from `_player`, announces it through PassedSuccess and
    // shows it. Without a player or a passed object it logs an error and does nothing.
    void OnPassed(GameObject* passed);
    // Destroys the previous emoji object, shows the success text with a random word of the
    // rating, restarts the text sequence, tints the text and plays MediumImpact. Without a
    // success text it logs an error and shows nothing.
    void ShowRating(SuccessEnum rating);
    // Restarts the rating text sequence, if one was built.
    void HealthTextSequenceSet();

    void Start() override;
    // Kills the rating text sequence: kept paused for the next rating, it never steps, so
    // nothing else reclaims it once the level's scene is gone.
    void OnDestroy() override;
    // "_player", "_particlePos" (transforms), "_currentEmoji" (an object).
    void Reflect(Fields& fields) override;

private:
    void BuildGraduationTexts();
    void BuildTextSequence();
    void OnEndGameEnd();

    Ref<Text> _tmpText;
    std::array<std::vector<std::string>, 3> _graduationTexts;
    SuccessEnum _successEnum = SuccessEnum::Low;
    Sequence _healthTextSeq;
    Ref<Transform> _player;
    Ref<Transform> _particlePos;
    Ref<GameObject> _currentEmoji;
    bool _isSuccess = false;
};

}  // namespace blush
