#include "game/makeup/painting/RegionFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/painting/CharPositionManager.h"

namespace blush {

void RegionFollower::Start() {
    EventManager& hub = *EventManager::Instance();
    const Ref<RegionFollower> self(this);
    hub.StartMakeUp.Add([self] {
        if (self) self->Begin();
    });
    const auto stop = [self] {
        if (self) self->_following = false;
    };
    hub.EndGameStart.Add(stop);
    hub.FailGame.Add(stop);
}

void RegionFollower::Begin() {
    _following = true;
    _target = nullptr;
}

void RegionFollower::LateUpdate() {
    if (!_following) return;
    Ref<CharPositionManager> regions = CharPositionManager::Instance();
    const PaintableObject* region = regions ? regions->CurrentRegion() : nullptr;
    Transform* target = region && region->Renderer ? &region->Renderer->transform() : nullptr;
    Transform& self = transform();
    if (target != _target.Get()) {
        _target = target;
        if (target) {
            _offset = target->InverseTransformPoint(self.Position());
            _turn = Quaternion::Inverse(target->Rotation()) * self.Rotation();
        }
        return;
    }
    if (!target) return;
    self.SetPosition(target->TransformPoint(_offset));
    self.SetRotation(target->Rotation() * _turn);
}

}  // namespace blush
