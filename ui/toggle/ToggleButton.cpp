#include "ui/toggle/ToggleButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/toggle/ToggleController.h"

namespace blush {

void ToggleButton::Awake() {
    GameObject* parent = gameObject().Parent();
    toggle = parent ? parent->GetComponent<ToggleController>() : nullptr;
    if (!toggle) Engine::Current().Log().Warning("ToggleButton: its parent has no ToggleController", this);
}

void ToggleButton::OnBeginDrag(PointerEventData& /*eventData*/) {
    if (ToggleController* controller = toggle.Get()) controller->Switching();
}

}  // namespace blush
