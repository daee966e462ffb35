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
    const Ref<RestartScene> self(this);
    button->onClick.AddListener([self] {
        if (Ref<GameManager> game = GameManager::Instance()) {
            game->LoadCurrentLevelScene(false);
        } else {
            Engine::Current().Log().Error("RestartScene: no GameManager to load the level again", self.Get());
        }
    });
}

}  // namespace blush
