#include "game/debug/CreativeToggle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "framework/input/EventTriggerExtensions.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"

namespace blush {

void CreativeToggle::Start() {
    EventTrigger* trigger = gameObject().GetComponent<EventTrigger>();
    if (!trigger) {
        Engine::Current().Log().Error("CreativeToggle needs an EventTrigger on its object", this);
        return;
    }
    Ref<CreativeToggle> self = this;
    EventTriggerExtensions::AddListener(*trigger, EventTriggerType::PointerDown, [self](PointerEventData&) {
        Engine::Current().Log().Info("Down");
        if (self) self->isDown = true;
    });
    EventTriggerExtensions::AddListener(*trigger, EventTriggerType::PointerUp, [self](PointerEventData&) {
        Engine::Current().Log().Info("Up");
        if (self) self->isDown = false;
    });
}

void CreativeToggle::Update() {
    if (!isDown) {
        elapsedTime = 0.0f;
        return;
    }
    elapsedTime += Engine::Current().Clock().DeltaTime();
    if (elapsedTime < kHoldSeconds) return;
    isDown = false;
    elapsedTime = 0.0f;
    if (Ref<GameManager> game = GameManager::Instance()) {
        game->LoadLevelSelectScene(false);
    } else {
        Engine::Current().Log().Info("GameManager missing !");
    }
}

void CreativeToggle::Reflect(Fields& fields) {
    fields.Field("canvasGroups", canvasGroups);
}

void CreativePanel::Awake() {
    if (!GameSettings::DebugControlsOn()) {
        Destroy(&gameObject());
        return;
    }
    Engine::Current().DontDestroyOnLoad(gameObject());
}

}  // namespace blush
