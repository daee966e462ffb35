#include "game/makeup/outcome/UIController.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/flow/EventManager.h"

namespace blush {

void UIController::Start() {
    Ref<UIController> self(this);
    EventManager::Instance()->FailGame.Add([self] {
        if (self) self->OpenText(self->lose.Get());
    });
}

void UIController::OpenText(GameObject* text) {
    if (!text) {
        Engine::Current().Log().Error("UIController on \"" + Name() + "\": no object to show", this);
        return;
    }
    StartCoroutine(OpenLater(text));
}

Routine UIController::OpenLater(Ref<GameObject> text) {
    co_await WaitForSeconds{kOpenDelaySeconds};
    if (text) text->SetActive(true);
}

void UIController::Reflect(Fields& fields) {
    fields.Field("win", win);
    fields.Field("draw", draw);
    fields.Field("lose", lose);
}

}  // namespace blush
