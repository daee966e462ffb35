#include "game/makeup/pots/DetectColorManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/flow/EventManager.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/pots/Splash.h"

namespace blush {

void DetectColorManager::DetectColor() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Input& input = Engine::Current().InputState();
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(input.MousePosition()), hit, kRayLength, static_cast<std::uint32_t>(_mask)))
        return;
    if (!input.GetMouseButton(0) || !hit.gameObject) return;
    if (const Splash* splash = hit.gameObject->GetComponent<Splash>()) _detectedColor = splash->Color;
}

void DetectColorManager::Start() {
    EventManager::Instance()->ColorPicked.Add([self = Ref<DetectColorManager>(this)](ColorContainer* pot) {
        if (self && pot) self->_detectedColor = pot->Color();
    });
}

void DetectColorManager::Reflect(Fields& fields) {
    fields.Field("_mask", _mask);
}

}  // namespace blush
