#include "game/flow/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/flow/FtueUI.h"
#include "game/flow/InGameUI.h"
#include "game/flow/LevelManager.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/store/CurrencyUI.h"
#include "game/store/StoreSystem.h"

namespace blush {

Ref<InGameUI> UIManager::InGameUI() {
    if (!inGameUI) inGameUI = gameObject().GetComponentInChildren<::blush::InGameUI>(true);
    if (!inGameUI) Engine::Current().Log().Info("InGameUI missing !");
    return inGameUI;
}

namespace {

// The first T on the UI root or below it, else (a canvas of its own) in the scene, inactive
// ones included.
template <class T>
T* FindUiPart(GameObject& root) {
    if (T* own = root.GetComponentInChildren<T>(true)) return own;
    return Engine::Current().FindObjectOfType<T>(true);
}

}  // namespace

Ref<CurrencyUI> UIManager::CurrencyUI() {
    if (!currencyUI) currencyUI = FindUiPart<::blush::CurrencyUI>(gameObject());
    if (!currencyUI) Engine::Current().Log().Info("CurrencyUI missing !");
    return currencyUI;
}

Ref<StoreSystem> UIManager::StoreSystem() {
    if (!storeSystem) storeSystem = FindUiPart<::blush::StoreSystem>(gameObject());
    if (!storeSystem) {
        Engine::Current().Log().Info("StoreSystem missing !");
    } else {
        storeSystem->Init();
    }
    return storeSystem;
}

Ref<LeaderboardUI> UIManager::LeaderboardUI() {
    if (!leaderboardUI) leaderboardUI = FindUiPart<::blush::LeaderboardUI>(gameObject());
    if (!leaderboardUI) Engine::Current().Log().Info("LeaderboardUI missing !");
    return leaderboardUI;
}

Ref<FtueUI> UIManager::FtueUI() {
    if (!ftueUI) ftueUI = FindUiPart<::blush::FtueUI>(gameObject());
    if (!ftueUI) Engine::Current().Log().Info("FtueUI missing !");
    return ftueUI;
}

void UIManager::SuccessGame() {
    if (isContinueOrFailed) return;
    LevelManager::InitLevelComplete();
    isContinueOrFailed = true;
    if (!PromptList.IsNull()) {
        StartCoroutine(SuccessPrompts());
    } else {
        InGameUI()->OpenSuccessPanel();
    }
}

void UIManager::FailGame() {
    if (isContinueOrFailed) return;
    LevelManager::InitLevelFail();
    isContinueOrFailed = true;
    InGameUI()->OpenFailPanel();
}

Routine UIManager::SuccessPrompts() {
    // The list is a copy taken before the first prompt starts, so a prompt added meanwhile does
    // not join this pass and goes with SetNull.
    for (const SortedEnumerator::RoutineFactory& prompt : PromptList.GetInvocationList()) {
        co_await prompt();
    }
    PromptList.SetNull();
    InGameUI()->OpenSuccessPanel();
}

}  // namespace blush
