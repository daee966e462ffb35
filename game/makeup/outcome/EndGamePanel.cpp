#include "game/makeup/outcome/EndGamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/EventManager.h"

namespace blush {

void EndGamePanel::Start() {
    if (transform().ChildCount() > 0) {
        _endGamePanel = transform().GetChild(0)->GetGameObject();
        _endGamePanel->SetActive(false);
    } else {
        Engine::Current().Log().Error("EndGamePanel on \"" + Name() + "\": no child to show as the panel", this);
    }
    Ref<EndGamePanel> self(this);
    EventManager::Instance()->EndGameEnd.Add([self] {
        if (self && self->_endGamePanel) self->_endGamePanel->SetActive(true);
    });
}

}  // namespace blush
