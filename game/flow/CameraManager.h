#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"

namespace blush {

class Camera;
class FollowStage;
class GameObject;
class VirtualCamera;

// Switches the level's virtual cameras as the level ends or fails, and turns the play camera
// to face the station when the make-up starts. The cameras are the objects that carry StartCam,
// EndGameStartCam, EndgameEndCam and FailGameCam; the camera system blends between them.
class CameraManager final : public Singleton<CameraManager> {
public:
    // Shakes the live camera: amplitude 8, fading to 0 over 0.5 s.
    void CameraShake();

    VirtualCamera* KeptCamera() const;

    void Start() override;

private:
    Ref<Camera> _mainCam;
    Ref<VirtualCamera> _liveCamera;
    Ref<FollowStage> _followBody;
    Ref<GameObject> _virtualCamera;
    Vector3 _startCamOffset;
};

}  // namespace blush
