#include "game/leaderboard/MainPlayerLeaderboard.h"

#include <algorithm>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/haptics/HapticManager.h"
#include "framework/util/Helper.h"
#include "game/leaderboard/LeaderboardSO.h"
#include "game/leaderboard/Opponent.h"
#include "game/leaderboard/SpawnStar.h"

namespace blush {

void MainPlayerLeaderboard::Awake() {
    if (!mainPlayerRT) mainPlayerRT = gameObject().GetComponent<RectTransform>();
}

int MainPlayerLeaderboard::StoredPlacement(int absent) const {
    return Engine::Current().Settings().GetInt(playerPlacementString, absent);
}

void MainPlayerLeaderboard::StorePlacement(int place) const {
    Engine::Current().Settings().SetInt(playerPlacementString, place);
}

void MainPlayerLeaderboard::InitPlayerPlacements(LeaderboardSO& leaderboard, int extraPlayers) {
    if (!Engine::Current().Settings().HasKey(playerPlacementString))
        StorePlacement(leaderboard.numberOfPlayers - extraPlayers / 2);
    const int stored = StoredPlacement(1);
    // A place below 1 is damaged data; counting from it could overflow the count's tween.
    playerPlacement = std::max(stored, 1);
    if (playerPlacement != stored) Helper::LogWarning(playerPlacementString + " below 1", stored, "read as 1");
    leaderboard.MainPlayer().placement = playerPlacement;
}

void MainPlayerLeaderboard::AssignMainPlayer(LeaderboardSO& leaderboard) {
    leaderboard.MainPlayer().placement = playerPlacement;
    ShowPlacement(playerPlacement);
}

void MainPlayerLeaderboard::ShowPlacement(int place) {
    if (placementText) placementText->text = Opponent::PlaceText(place);
}

void MainPlayerLeaderboard::UpdateMainPlayerPlacement(int deflectedJumpValue, float duration,
                                                      bool shouldJumpToOne, Ease ease) {
    const int target = shouldJumpToOne ? 3 : playerPlacement - deflectedJumpValue;
    auto lowest = std::make_shared<int>(playerPlacement);
    Ref<MainPlayerLeaderboard> self = this;
    Tween::To([self] { return self ? self->playerPlacement : 0; },
              [self](int value) {
                  if (self) self->playerPlacement = value;
              },
              target, std::max(duration, 0.0f))
        .SetEase(ease)
        .SetTarget(this)
        .OnUpdate([self, lowest] {
            if (!self) return;
            self->ShowPlacement(self->playerPlacement);
            if (self->playerPlacement < *lowest) {
                *lowest = self->playerPlacement;
                HapticManager::Haptic(HapticType::RigidImpact);
            }
        });
}

void MainPlayerLeaderboard::JumpToFirstPosition(float playerRectDif, int playersToSlide,
                                                float firstPlaceDuration, std::function<void()> OnComplete) {
    if (mainPlayerRT) {
        Ref<MainPlayerLeaderboard> self = this;
        DOAnchorPosY(*mainPlayerRT, playerRectDif * static_cast<float>(playersToSlide), firstPlaceDuration)
            .SetRelative()
            .SetEase(Ease::Linear)
            .OnComplete([self, OnComplete] {
                if (self) self->StartCoroutine(self->ScrollFinishSequence(OnComplete));
            });
    } else {
        StartCoroutine(ScrollFinishSequence(OnComplete));
    }
    UpdateMainPlayerPlacement(playersToSlide, firstPlaceDuration, false, Ease::Linear);
}

void MainPlayerLeaderboard::ScaleUpPlayer() {
    Ref<MainPlayerLeaderboard> self = this;
    DOScale(transform(), kScaleUp, scaleUpDuration).OnComplete([self] {
        if (!self) return;
        self->EnableRisingImg();
        self->AnimateRisingIcon();
    });
}

Routine MainPlayerLeaderboard::ScaleDownPlayer() {
    Tween shrink = DOScale(transform(), Vector3{1.0f, 1.0f, 1.0f}, scaleDownDuration).SetEase(scaleDownCurve);
    co_await shrink.AwaitCompletion();
}

Routine MainPlayerLeaderboard::ScrollFinishSequence(std::function<void()> OnComplete) {
    DisableRisingImg();
    co_await ScaleDownPlayer();
    SpawnStars(starNumber);
    DisableOutline();
    if (OnComplete) OnComplete();
}

void MainPlayerLeaderboard::SpawnStars(int /*starCount*/) {
    if (!spawnStar) {
        Engine::Current().Log().Info("SpawnStar missing !");
        return;
    }
    GameObject* burst = Instantiate(spawnStar, &transform());
    SpawnStar* stars = burst ? burst->GetComponent<SpawnStar>() : nullptr;
    if (stars && mainPlayerRT) stars->SpawnStars(*mainPlayerRT);
}

void MainPlayerLeaderboard::AnimateRisingIcon() {
    RectTransform* arrow = risingImg ? risingImg->GetComponent<RectTransform>() : nullptr;
    if (!arrow) return;
    DOAnchorPosY(*arrow, kArrowRise, kArrowSeconds).SetRelative().SetLoops(kArrowLoops, LoopType::Yoyo);
}

void MainPlayerLeaderboard::EnableRisingImg() {
    if (risingImg) risingImg->SetActive(true);
}

void MainPlayerLeaderboard::DisableRisingImg() {
    if (risingImg) risingImg->SetActive(false);
}

void MainPlayerLeaderboard::EnableOutline() {
    if (playerOutline) playerOutline->SetEnabled(true);
}

void MainPlayerLeaderboard::DisableOutline() {
    if (playerOutline) playerOutline->SetEnabled(false);
}

void MainPlayerLeaderboard::Reflect(Fields& fields) {
    fields.Field("risingImg", risingImg);
    fields.Field("scaleDownCurve", scaleDownCurve);
    fields.Field("placementText", placementText);
    fields.Field("mainPlayerRT", mainPlayerRT);
    fields.Field("spawnStar", spawnStar);
    fields.Field("playerOutline", playerOutline);
    fields.Field("playerPlacementString", playerPlacementString);
    fields.Field("scaleDownDuration", scaleDownDuration);
    fields.Field("scaleUpDuration", scaleUpDuration);
    fields.Field("starNumber", starNumber);
}

}  // namespace blush
