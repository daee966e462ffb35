#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraPose.h"

namespace blush {

class FollowStage;
class NoiseStage;

// A camera position that a CameraBrain can show: the main camera takes the pose of the live
// virtual camera activated most recently, blending when it changes. A virtual camera is live
// while it is enabled on an active object.
//
// Each frame's camera step (after LateUpdate) computes its pose:
//  - position: with a follow target and an enabled FollowStage on this object, the stage's
//    position for the target (target + followOffset), written to this object's transform;
//    otherwise this object's own world position;
//  - rotation: with a look-at target, looking from that position at the target (world up),
//    written to this object's transform; otherwise this object's own world rotation;
//  - field of view: the lens's;
//  - then an enabled NoiseStage on this object shakes the pose (the transform is not shaken).
class VirtualCamera final : public Component {
public:
    // The transform followed; nullptr: none.
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    // The transform looked at; nullptr: none (the camera keeps its transform's rotation).
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }
    // The lens's vertical field of view in degrees, in (0, 180); other values are logged and
    // ignored.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);

    // How a CameraBrain blends to this camera: seconds (0 cuts) and ease; a negative time
    // (the default) takes the brain's own blend.
    float BlendInTime() const { return _blendInTime; }
    void SetBlendInTime(float seconds) { _blendInTime = seconds; }
    Ease BlendInEase() const { return _blendInEase; }
    void SetBlendInEase(Ease ease) { _blendInEase = ease; }

    // The stages on this object (enabled or not); nullptr when it has none.
    FollowStage* GetFollowStage() const;
    NoiseStage* GetNoiseStage() const;

    // The pose of the latest camera step, noise included (computed without noise when the
    // camera becomes live, before its first step).
    const CameraPose& Pose() const { return _pose; }
    // Computes this frame's pose, moving the noise on by `deltaTime` seconds. The camera step
    // calls it once per frame for every live virtual camera.
    void UpdateCamera(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    // "follow", "lookAt" (transforms by path), "fieldOfView" (degrees), "blendInTime"
    // (seconds), "blendInEase" (an Ease by name).
    void Reflect(Fields& fields) override;

private:
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    float _fieldOfView = 60.0f;
    float _blendInTime = -1.0f;
    Ease _blendInEase = Ease::InOutQuad;
    mutable Ref<FollowStage> _followStage;
    mutable Ref<NoiseStage> _noiseStage;
    CameraPose _pose;
};

}  // namespace blush
