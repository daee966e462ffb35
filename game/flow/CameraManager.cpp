/*
 * Answers the hub's level events by switching one marked camera object off and another on. Start
 * goes from the main camera to its brain and on to the live virtual camera, keeps that one, and
 * subscribes the handlers. The marked objects are looked up when an event arrives, whereas the
 * make-up handler uses the camera kept in Start.
 */
#include "game/flow/CameraManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/util/Utils.h"
#include "game/flow/EndGameStartCam.h"
#include "game/flow/EndgameEndCam.h"
#include "game/flow/EventManager.h"
#include "game/flow/FailGameCam.h"
#include "game/flow/StartCam.h"

namespace blush {

namespace {

template <class Marker>
GameObject* MarkedObject(const char* name) {
    // Passing true includes inactive objects, without which a camera that is switched off could
    // not be found and switched on.
    Marker* marker = Engine::Current().FindObjectOfType<Marker>(true);
    if (!marker) Engine::Current().Log().Info(std::string(name) + " missing !");
    return marker ? marker->GetGameObject() : nullptr;
}

// Each side is handled on its own, so a missing object on one side does not stop the other from
// switching.
void Switch(GameObject* from, GameObject* to) {
    if (from) from->SetActive(false);
    if (to) to->SetActive(true);
}

}  // namespace

void CameraManager::Start() {
    _mainCam = Camera::Main();
    CameraBrain* brain = _mainCam ? _mainCam->GetComponent<CameraBrain>() : nullptr;
    _liveCamera = brain ? brain->ActiveVirtualCamera() : nullptr;
    if (_liveCamera) {
        _virtualCamera = _liveCamera->GetGameObject();
        _followBody = _liveCamera->GetFollowStage();
        if (_followBody) _startCamOffset = _followBody->followOffset;
    } else {
        Engine::Current().Log().Info("CameraManager: no live virtual camera");
    }

    EventManager& hub = *EventManager::Instance();
    hub.FailGame.Add([] { Switch(MarkedObject<StartCam>("StartCam"), MarkedObject<FailGameCam>("FailGameCam")); });
    hub.EndGameStart.Add(
        [] { Switch(MarkedObject<StartCam>("StartCam"), MarkedObject<EndGameStartCam>("EndGameStartCam")); });
    // StartCam is not touched here; this step relies on EndGameStart having switched it off.
    hub.EndGameEnd.Add([] {
        Switch(MarkedObject<EndGameStartCam>("EndGameStartCam"), MarkedObject<EndgameEndCam>("EndgameEndCam"));
    });
    hub.EndGoalAnimation.Add([this] { CameraShake(); });
    hub.StartMakeUp.Add([this] {
        // The look-at target is cleared first because it would compete with the tween for the
        // camera's rotation.
        _liveCamera->SetLookAt(nullptr);
        DOLocalRotate(_liveCamera->transform(), Vector3{0.0f, 0.0f, 0.0f}, 0.5f, RotateMode::Shortest);
    });
}

VirtualCamera* CameraManager::KeptCamera() const {
    return _liveCamera.Get();
}

void CameraManager::CameraShake() {
    // The fade is linear, so the amplitude is down to 4 after 0.25 s.
    Utils::Instance()->ShakeCamera(8.0f, 0.5f);
}

}  // namespace blush
