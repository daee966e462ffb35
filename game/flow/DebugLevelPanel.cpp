/*
 * Raises the hub's EndGameEnd or FailGame from reflected methods, running the same handlers as in
 * normal play but without the events that usually come before.
 */
#include "game/flow/DebugLevelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameSettingsSO.h"

namespace blush {

void DebugLevelPanel::Succeed() {
    EventManager::Instance()->InvokeEndGameEnd();
}

void DebugLevelPanel::Fail() {
    EventManager::Instance()->InvokeFailGame();
}

void DebugLevelPanel::Awake() {
    Ref<GameSettingsSO> settings = GameSettings::GameSettingsSo();
    // Settings that cannot be found count as a non-debug build, so the panel hides then too.
    if (!settings || !settings->IsDebugBuild) gameObject().SetActive(false);
}

void DebugLevelPanel::Reflect(Fields& fields) {
    fields.Method("Succeed", [](const MessageArg&) { Succeed(); });
    fields.Method("Fail", [](const MessageArg&) { Fail(); });
}

}  // namespace blush
