/*
 * Keeps the scene's coarse state and switches between its cameras. Awake collects the cameras and
 * subscribes to two events, which then move the state without polling. ActivateCam works on the
 * slots filled there, so it has an effect only after Awake.
 */
#include "game/flow/GameEnvironment.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/flow/EventManager.h"
#include "game/flow/InGameUI.h"
#include "game/flow/UIManager.h"

namespace blush {

void GameEnvironment::Awake() {
    GameObject* cameras = Engine::Current().Find("Cameras");
    if (cameras) {
        Transform& holder = cameras->transform();
        // Child order decides the slot: child 2 lands in slot 2, which is CameraEnum::Success. The
        // loop stops at the shorter of the two, so missing children leave empty slots that
        // ActivateCam skips.
        for (int i = 0; i < static_cast<int>(vCams.size()) && i < holder.ChildCount(); ++i) {
            vCams[static_cast<std::size_t>(i)] = holder.GetChild(i)->GetGameObject()->GetComponent<VirtualCamera>();
        }
    } else {
        Engine::Current().Log().Info("Cameras missing !");
    }
    EventManager::Instance()->FailGame.Add([this] { _gameState = ::blush::GameState::Fail; });
    UIManager::Instance()->InGameUI()->OnLevelStart.Add([this] { _gameState = ::blush::GameState::Paint; });
}

Text* GameEnvironment::SuccessText() const {
    return _successText.Get();
}

void GameEnvironment::ActivateCam(CameraEnum cam) {
    for (std::size_t i = 0; i < vCams.size(); ++i) {
        if (vCams[i]) vCams[i]->gameObject().SetActive(i == static_cast<std::size_t>(cam));
    }
}

void GameEnvironment::Reflect(Fields& fields) {
    fields.Field("_successText", _successText);
}

}  // namespace blush
