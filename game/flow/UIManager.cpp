/*
 * Turns the end of a level into a panel, with one flag that lets the first outcome through and
 * drops later ones. A win with prompts runs them in a coroutine and opens the panel after the
 * last; otherwise the panel opens at once.
 */
#include "game/flow/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/flow/InGameUI.h"
#include "game/flow/LevelManager.h"

namespace blush {

Ref<InGameUI> UIManager::InGameUI() {
    if (!inGameUI) inGameUI = gameObject().GetComponentInChildren<::blush::InGameUI>(true);
    if (!inGameUI) Engine::Current().Log().Info("InGameUI missing !");
    return inGameUI;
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
