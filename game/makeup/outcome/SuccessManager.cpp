#include "game/makeup/outcome/SuccessManager.h"

#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/haptics/HapticManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEnvironment.h"
#include "game/flow/UIManager.h"
#include "game/makeup/outcome/FailManager.h"

namespace blush {

namespace {

constexpr Color kInvisibleWhite{1.0f, 1.0f, 1.0f, 0.0f};

// A relative move of the text's local y. Under a parent rect the layout writes the local y from
// the anchored position, so there the anchored position moves.
Tween RiseBy(Text& text, float offset, float duration) {
    RectTransform* rect = text.GetComponent<RectTransform>();
    if (rect && rect->ParentRect()) return DOAnchorPosY(*rect, offset, duration).SetRelative();
    return DOLocalMoveY(text.transform(), offset, duration).SetRelative();
}

std::size_t Slot(SuccessEnum rating) {
    const int value = static_cast<int>(rating);
    return value >= 0 && value < 3 ? static_cast<std::size_t>(value) : 0;
}

}  // namespace

SuccessEnum SuccessManager::RatingForDistance(float distance) {
    if (distance < kHighDistance) return SuccessEnum::High;
    if (distance < kMediumDistance) return SuccessEnum::Medium;
    return SuccessEnum::Low;
}

Color SuccessManager::RatingTint(SuccessEnum rating) {
    switch (rating) {
        case SuccessEnum::High:
            return Color32{255, 223, 0, 255}.ToColor();
        case SuccessEnum::Medium:
            return Color32{211, 211, 211, 255}.ToColor();
        case SuccessEnum::Low:
            break;
    }
    return Color32{205, 133, 63, 255}.ToColor();
}

const std::vector<std::string>& SuccessManager::GraduationTexts(SuccessEnum rating) const {
    return _graduationTexts[Slot(rating)];
}

void SuccessManager::Start() {
    BuildGraduationTexts();
    Ref<GameEnvironment> environment = GameEnvironment::Instance();
    if (environment) {
        _tmpText = environment->SuccessText();
    } else {
        Engine::Current().Log().Error("SuccessManager: no GameEnvironment in the scene; there is no success text", this);
    }

    Ref<SuccessManager> self(this);
    EventManager& hub = *EventManager::Instance();
    hub.EndGameEnd.Add([self] {
        if (self) self->OnEndGameEnd();
    });
    hub.FailGame.Add([] {});

    if (_tmpText) {
        DOColor(*_tmpText, kInvisibleWhite, 0.0f);
        BuildTextSequence();
    }
}

void SuccessManager::OnDestroy() {
    _healthTextSeq.Kill();
}

void SuccessManager::OnEndGameEnd() {
    if (_isSuccess) return;
    FailManager* fail = Engine::Current().FindObjectOfType<FailManager>();
    if (fail && fail->IsFail()) return;
    _isSuccess = true;
    HapticManager::Haptic(HapticType::Success);
    UIManager::Instance()->SuccessGame();
}

void SuccessManager::BuildGraduationTexts() {
    _graduationTexts[Slot(SuccessEnum::Low)] = {"NOT BAD", "ALMOST", "FINE"};
    _graduationTexts[Slot(SuccessEnum::Medium)] = {"GOOD JOB!", "GOOD!", "SUPER MOVE!", "NICE!",
                                                    "GOOD!",     "PRETTY!", "FINE JOB!"};
    _graduationTexts[Slot(SuccessEnum::High)] = {"EXCELLENT", "FANTASTIC!!!", "MARVELOUS!!!"};
}

void SuccessManager::BuildTextSequence() {
    Text& text = *_tmpText;
    _healthTextSeq = Sequence::Create();
    _healthTextSeq.SetAutoKill(false).Pause();
    _healthTextSeq.Append(DOFade(text, 1.0f, 0.0f));
    _healthTextSeq.Append(DOPunchRotation(text.transform(), Vector3{10.0f, 10.0f, 10.0f}, 0.5f, 10, 1.0f));
    _healthTextSeq.Join(RiseBy(text, kTextRise, 0.25f));
    _healthTextSeq.Append(RiseBy(text, -kTextRise, 0.25f));
    _healthTextSeq.Join(DOFade(text, 0.0f, 1.0f));
    _healthTextSeq.Append(DOColor(text, kInvisibleWhite, 0.0f));
}

void SuccessManager::HealthTextSequenceSet() {
    _healthTextSeq.Restart();  // an inert handle (no sequence built) does nothing
}

void SuccessManager::OnPassed(GameObject* passed) {
    if (!passed || !_player) {
        Engine::Current().Log().Error(
            std::string("SuccessManager: ") + (!passed ? "no passed object" : "no player (_player)") + " to rate",
            this);
        return;
    }
    const float distance = Vector3::Distance(_player->Position(), passed->transform().Position());
    const SuccessEnum rating = RatingForDistance(distance);
    EventManager::Instance()->InvokePassedSuccess(passed, rating);
    ShowRating(rating);
}

void SuccessManager::ShowRating(SuccessEnum rating) {
    _successEnum = rating;
    if (_currentEmoji) Engine::Current().Destroy(_currentEmoji.Get());
    _currentEmoji = nullptr;
    if (!_tmpText) {
        Engine::Current().Log().Error("SuccessManager: no success text to show the rating in", this);
        return;
    }
    Text& text = *_tmpText;
    text.gameObject().SetActive(true);
    const std::vector<std::string>& words = GraduationTexts(rating);
    if (!words.empty()) {
        text.text = words[static_cast<std::size_t>(Engine::Current().Rng().Range(0, static_cast<int>(words.size())))];
    }
    HealthTextSequenceSet();
    text.color = RatingTint(rating);
    HapticManager::Haptic(HapticType::MediumImpact);
}

void SuccessManager::Reflect(Fields& fields) {
    fields.Field("_player", _player);
    fields.Field("_particlePos", _particlePos);
    fields.Field("_currentEmoji", _currentEmoji);
}

}  // namespace blush
