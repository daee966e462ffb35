#include "game/makeup/customer/TableCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/flow/EventManager.h"

namespace blush {

void TableCollider::Start() {
    _collider = GetComponent<Collider>();
    if (!_collider) {
        Engine::Current().Log().Error("TableCollider on \"" + Name() + "\": no collider on its object; it does nothing",
                                      this);
    }
    Ref<TableCollider> self(this);
    EventManager& hub = *EventManager::Instance();
    hub.StartBlockAnimation.Add([self] {
        if (self) self->SetColliderEnabled(false);
    });
    hub.EndBlockAnimation.Add([self] {
        if (self) self->SetColliderEnabled(true);
    });
    hub.StartGoalAnimation.Add([self] {
        if (self) self->SetColliderEnabled(false);
    });
}

void TableCollider::SetColliderEnabled(bool enabled) {
    if (_collider) _collider->SetEnabled(enabled);
}

}  // namespace blush
