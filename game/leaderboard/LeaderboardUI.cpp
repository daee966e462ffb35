#include "game/leaderboard/LeaderboardUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/UIManager.h"
#include "game/leaderboard/LeaderboardController.h"

namespace blush {

void LeaderboardUI::Awake() {
    Ref<LeaderboardUI> self = this;
    if (leaderboardController) {
        leaderboardController->OnComplete.Add([self] {
            if (self) self->ButtonAnimation();
        });
    }
    if (continueBtn) {
        continueBtn->onClick.AddListener([self] {
            if (self) self->OnButtonClick();
        });
    }
    if (background) background->SetActive(false);
    if (leaderboardController) leaderboardController->gameObject().SetActive(false);
    if (continueBtn) continueBtn->gameObject().SetActive(false);
}

void LeaderboardUI::Start() {
    Ref<UIManager> ui = UIManager::Instance();
    if (!ui) {
        Engine::Current().Log().Info("UIManager missing !");
        return;
    }
    Ref<LeaderboardUI> self = this;
    ui->PromptList.AddListener(
        [self]() -> Routine {
            if (self) return self->PromptWaiter();
            return Routine(Routine::Handle{});
        },
        kPromptOrder);
}

Routine LeaderboardUI::PromptWaiter() {
    Init();
    co_await WaitUntil{[this] { return IsCloseButtonClicked; }};
    gameObject().SetActive(false);
}

void LeaderboardUI::Init() {
    if (background) background->SetActive(true);
    if (!leaderboardController) {
        Engine::Current().Log().Info("LeaderboardController missing !");
        // Nothing to watch: the continue button is offered at once.
        ButtonAnimation();
        return;
    }
    leaderboardController->gameObject().SetActive(true);
    leaderboardController->StartLeaderboardAction();
}

void LeaderboardUI::ButtonAnimation() {
    if (!continueBtn) {
        IsCloseButtonClicked = true;
        return;
    }
    continueBtn->gameObject().SetActive(true);
    Ref<Button> button = continueBtn;
    if (!continueBtnImage) {
        button->interactable = true;
        return;
    }
    continueBtnImage->transform().SetLocalScale(Vector3{0.0f, 0.0f, 0.0f});
    DOScale(continueBtnImage->transform(), 1.0f, kButtonPopSeconds).OnComplete([button] {
        if (button) button->interactable = true;
    });
}

void LeaderboardUI::OnButtonClick() {
    IsCloseButtonClicked = true;
}

void LeaderboardUI::SetJumpStrength(int jumpStrentghIndex) {
    if (leaderboardController) leaderboardController->SetJumpStrength(jumpStrentghIndex);
}

void LeaderboardUI::Reflect(Fields& fields) {
    fields.Field("background", background);
    fields.Field("leaderboardController", leaderboardController);
    fields.Field("continueBtnImage", continueBtnImage);
    fields.Field("continueBtn", continueBtn);
    fields.Method("OnButtonClick", [this](const MessageArg&) { OnButtonClick(); });
    fields.Method("SetJumpStrength", [this](const MessageArg& arg) {
        const int* index = std::get_if<int>(&arg);
        SetJumpStrength(index ? *index : 0);
    });
}

}  // namespace blush
