#include "game/makeup/painting/CharPositionManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/SphereBrush.h"
#include "engine/tween/TransformTweens.h"
#include "engine/vcam/KeepOutTweens.h"
#include "framework/util/Helper.h"
#include "game/flow/EventManager.h"
#include "game/flow/StartCam.h"
#include "game/makeup/painting/PainterController.h"

namespace blush {

namespace {

constexpr float kMoveDuration = 0.5f;

void SetEveryBrushRadius(float radius) {
    Ref<PainterController> painter = PainterController::Instance();
    if (!painter) {
        Engine::Current().Log().Error("CharPositionManager: no PainterController in the scene; the brush radius stays as it is");
        return;
    }
    for (const Ref<SphereBrush>& brush : painter->PaintSpheres()) {
        if (brush) brush->SetRadius(radius);
    }
}

}  // namespace

Transform* CharPositionManager::DefaultPos() const {
    return _defaultPos.Get();
}

void CharPositionManager::SetDefaultPos(Transform* station) {
    _defaultPos = station;
}

const PaintableObject* CharPositionManager::CurrentRegion() const {
    return Region(_current);
}

const PaintableObject* CharPositionManager::Region(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _paintableObjects.size()) return nullptr;
    return &_paintableObjects[static_cast<std::size_t>(index)];
}

float CharPositionManager::BrushRadius(CharPosition type) {
    switch (type) {
        case CharPosition::Lips: return 0.03f;
        case CharPosition::Cheek: return 0.08f;
        case CharPosition::Eyes: return 0.02f;
        case CharPosition::Hair: return 0.4f;
        case CharPosition::Nails: break;
    }
    return 0.04f;
}

void CharPositionManager::Awake() {
    for (PaintableObject& region : _paintableObjects) {
        region.Mask = region.PaintableTexture ? region.PaintableTexture->StartingTexture() : nullptr;
    }
}

void CharPositionManager::Start() {
    if (StartCam* marker = Engine::Current().FindObjectOfType<StartCam>(true)) {
        _cam = &marker->transform();
    } else {
        Engine::Current().Log().Info("StartCam missing !");
    }

    EventManager& hub = *EventManager::Instance();
    const Ref<CharPositionManager> self(this);
    hub.StartMakeUp.Add([self] {
        if (!self || self->_paintableObjects.empty()) return;
        if (self->_paintableObjects.front().Type == CharPosition::Hair) SetEveryBrushRadius(BrushRadius(CharPosition::Hair));
    });
    hub.StartMakeUp.Add([self] {
        if (self) self->Move(0);
    });
    hub.ChangeCharPosition.Add([self](CharPosition pos) {
        if (self) self->EnterRegion(pos);
    });
}

void CharPositionManager::Move(int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= _paintableObjects.size()) {
        Engine::Current().Log().Error("CharPositionManager on \"" + Name() + "\": no face region " + std::to_string(pos) +
                                          " (the level has " + std::to_string(_paintableObjects.size()) +
                                          "); the camera stays where it is",
                                      this);
        return;
    }
    Move(_paintableObjects[static_cast<std::size_t>(pos)].CamPosition.Get());
}

void CharPositionManager::Move(Transform* station) {
    if (!_cam) return;
    if (!station) {
        Engine::Current().Log().Error("CharPositionManager on \"" + Name() + "\": the camera station is not set; the camera stays where it is",
                                      this);
        return;
    }
    Transform& cam = *_cam;
    cam.SetParent(station, true);
    // Backing off the region it leaves and arriving along the station's line of sight, never
    // through the customer's keep-out volumes.
    DOLocalMoveAround(cam, Vector3::Zero, kMoveDuration, station->Forward(), -cam.Forward());
    DOLocalRotate(cam, Vector3::Zero, kMoveDuration, RotateMode::Shortest);
}

void CharPositionManager::EnterRegion(CharPosition position) {
    const int pos = static_cast<int>(position);
    if (pos < 0 || static_cast<std::size_t>(pos) >= _paintableObjects.size()) {
        Engine::Current().Log().Error("CharPositionManager on \"" + Name() + "\": no face region " + std::to_string(pos) +
                                          " to enter (the level has " + std::to_string(_paintableObjects.size()) + ")",
                                      this);
        return;
    }
    _current = pos;
    Move(pos);
    Helper::Log(pos - 1);
    if (pos - 1 >= 0) {
        if (PaintableTexture* finished = _paintableObjects[static_cast<std::size_t>(pos - 1)].PaintableTexture.Get())
            finished->SetEnabled(false);
    }
    const PaintableObject& region = _paintableObjects[static_cast<std::size_t>(pos)];
    if (PaintableTexture* paint = region.PaintableTexture.Get()) paint->Clear();
    SetEveryBrushRadius(BrushRadius(region.Type));
}

void CharPositionManager::Reflect(Fields& fields) {
    fields.Field("_paintableObjects", _paintableObjects);
    fields.Field("_defaultPos", _defaultPos);
}

}  // namespace blush
