#include "game/makeup/customer/NPCController.h"

#include <cstddef>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "framework/util/Helper.h"
#include "game/flow/EventManager.h"
#include "game/flow/InGameUI.h"
#include "game/flow/UIManager.h"
#include "game/makeup/customer/ReMesh.h"
#include "game/makeup/customer/Waypoint.h"

namespace blush {

void NPCController::Start() {
    _anim = GetComponent<Animator>();
    if (!_anim) {
        Engine::Current().Log().Error(
            "NPCController on \"" + Name() + "\": no Animator on its object; the customer moves without animations",
            this);
    }

    Ref<NPCController> self(this);
    EventManager& hub = *EventManager::Instance();
    hub.EndGameStart.Add([self] {
        if (self) self->WalkOut();
    });
    hub.EndGameEnd.Add([self] {
        if (self) self->SetTrigger("Dance");
    });
    hub.FailGame.Add([self] {
        if (self) self->SetTrigger("Fail");
    });

    Ref<UIManager> ui = UIManager::Instance();
    Ref<InGameUI> screen = ui ? ui->InGameUI() : nullptr;
    if (!screen) {
        Engine::Current().Log().Error(
            "NPCController on \"" + Name() + "\": no in-game screen to start the level; the customer never walks in",
            this);
        return;
    }
    screen->OnLevelStart.Add([self] {
        if (self) self->WalkIn();
    });
}

void NPCController::ReCalculateMesh() {
    for (ReMesh* mesh : Engine::Current().FindObjectsOfType<ReMesh>()) mesh->ReMeshNow();
}

void NPCController::WalkIn() {
    SetTrigger("Walking");
    Transform& own = transform();
    Vector3 seatPosition = own.Position();
    Vector3 seatAngles = own.EulerAngles();
    if (_posPosition) {
        seatPosition = _posPosition->Position();
        seatAngles = _posPosition->EulerAngles();
    } else {
        Engine::Current().Log().Error(
            "NPCController on \"" + Name() + "\": no seat (_posPosition); the customer sits down where it stands", this);
    }
    DOMove(own, seatPosition, kWalkInSeconds).SetEase(Ease::Linear);
    Ref<NPCController> self(this);
    DORotate(own, seatAngles, kWalkInSeconds, RotateMode::Shortest).OnComplete([self] {
        if (self) self->Seated();
    });
}

void NPCController::Seated() {
    SetTrigger("MakeUp");
    EventManager::Instance()->InvokeStartMakeUp();
    Ref<NPCController> self(this);
    StartCoroutine(Helper::InvokeAction(
        [self] {
            if (self) self->ReCalculateMesh();
        },
        kReMeshDelaySeconds));
}

void NPCController::WalkOut() {
    SetTrigger("Walking");
    Transform& own = transform();
    Sequence walk = Sequence::Create();
    int missing = 0;
    for (std::size_t leg = 0; leg < std::size(kWalkOutSeconds); ++leg) {
        Transform* point = nullptr;
        if (_waypoint && leg < _waypoint->Waypoints().size()) point = _waypoint->Waypoints()[leg].Get();
        if (point) {
            walk.Append(DOMove(own, point->Position(), kWalkOutSeconds[leg]).SetEase(Ease::Linear));
        } else {
            walk.AppendInterval(kWalkOutSeconds[leg]);
            ++missing;
        }
    }
    if (missing > 0) {
        Engine::Current().Log().Error("NPCController on \"" + Name() + "\": the exit path lacks " +
                                          std::to_string(missing) +
                                          " of its 3 waypoints; the customer waits out those legs where it is",
                                      this);
    }
    Ref<NPCController> self(this);
    walk.SetTarget(&own);
    walk.OnComplete([self] {
        if (!self) return;
        if (self->_anim) self->_anim->SetFloat("Speed", 0.0f);
        EventManager::Instance()->InvokeEndGameEnd();
    });
}

void NPCController::SetTrigger(const char* name) {
    if (_anim) _anim->SetTrigger(name);
}

void NPCController::Reflect(Fields& fields) {
    fields.Field("_posPosition", _posPosition);
    fields.Field("_waypoint", _waypoint);
    fields.Method("ReCalculateMesh", [this](const MessageArg&) { ReCalculateMesh(); });
}

}  // namespace blush
