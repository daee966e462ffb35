#include "game/flow/RestartScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"

namespace blush {

void RestartScene::Awake() {
    Button* button = GetComponent<Button>();
    if (!button) {
        Engine::Current().Log().Info("RestartScene: no button on " + Name());
        return;
    }
    button->onClick.AddListener([self = Ref<RestartScene>(this)] {
        if (self) self->Restart();
    });
}

void RestartScene::Restart() {
    if (_restarting) return;
    _restarting = true;
    GameManager::Instance()->LoadCurrentLevelScene(false);
}

}  // namespace blush
