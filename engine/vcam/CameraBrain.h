#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/vcam/CameraPose.h"
#include "engine/vcam/KeepOutSpace.h"

namespace blush {

class Camera;
class VirtualCamera;

// Drives its own object's transform (and the Camera's field of view there, usually the main
// camera) from the virtual cameras, in each frame's camera step, after LateUpdate.
//
// The active virtual camera is the live one activated most recently. When it changes from one
// camera to another, the brain blends from the pose it showed last to the new camera's moving
// pose over defaultBlendTime seconds of game time, eased by defaultBlendEase (the new camera's
// own blendInTime and blendInEase when it sets a time), position and field of view
// interpolated, rotation along the shorter arc, then follows the camera
// exactly. A blend starts in the step that sees the change (showing the old pose) and ends in
// the step in which its time is up, on the new pose exactly. A blend time of 0 cuts. The first
// camera the brain shows, and one that follows a moment without any live camera, is a cut; a
// change during a blend blends again from the pose shown. With no live camera the brain leaves
// its transform alone.
//
// The brain keeps its camera out of the live CameraKeepOut volumes: a blend whose straight path
// from the pose shown to the new camera's pose (as it is when the blend starts) would enter
// one goes round along a curve instead (KeepOutSpace::Route), or cuts when no curve clears;
// and in every step a position inside a volume (one that moved onto the camera, or a camera
// moved into one) is shown at the nearest point outside instead.
class CameraBrain final : public Component {
public:
    // The live virtual camera activated most recently (the one shown or blended to from the
    // next camera step on); nullptr when none is live.
    VirtualCamera* ActiveVirtualCamera() const;
    // True from the step that starts a blend until the step before the one that ends it.
    bool IsBlending() const { return _blending; }
    // The way the latest blend takes (straight, round the keep-out volumes, or a cut).
    const CameraRoute& BlendRoute() const { return _route; }
    // Seconds; 0 or less cuts.
    float DefaultBlendTime() const { return _defaultBlendTime; }
    void SetDefaultBlendTime(float seconds) { _defaultBlendTime = seconds; }
    Ease DefaultBlendEase() const { return _defaultBlendEase; }
    void SetDefaultBlendEase(Ease ease) { _defaultBlendEase = ease; }

    // The camera step of this brain: follows or blends to the active camera.
    void UpdateBrain(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    // "defaultBlendTime" (seconds), "defaultBlendEase" (an Ease by name).
    void Reflect(Fields& fields) override;

private:
    void Show(const CameraPose& pose);
    CameraPose Shown() const;

    float _defaultBlendTime = 2.0f;
    Ease _defaultBlendEase = Ease::InOutQuad;

    Ref<Camera> _camera;
    Ref<VirtualCamera> _active;
    bool _following = false;  // the last step showed a camera
    bool _blending = false;
    CameraPose _blendFrom;
    double _blendElapsed = 0.0;
    float _blendDuration = 0.0f;
    Ease _blendEase = Ease::Linear;
    CameraRoute _route;
    KeepOutSpace _keepOuts;  // refilled every step
};

}  // namespace blush
