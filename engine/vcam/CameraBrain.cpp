/*
 * Each step finds the most recently activated virtual camera, decides whether it changed since the
 * last step, then shows its pose or a mix with the pose stored at the change. OnEnable and a step
 * without a live camera both clear that state, so the next camera shown is a cut.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Easing.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace blush {

namespace {

// Blend times within a microsecond of the end count as at the end.
constexpr double kEndTolerance = 1e-6;

}  // namespace

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    return VirtualCameraRegistry::Current().MostRecent();
}

void CameraBrain::UpdateBrain(float deltaTime) {
    VirtualCamera* live = VirtualCameraRegistry::Current().MostRecent();
    if (!live) {
        _active.Reset();
        _following = false;
        _blending = false;
        return;
    }
    if (live != _active.Get()) {
        // A blend needs a camera shown in the previous step and a positive time; any other change
        // cuts, even in the middle of a blend.
        const bool blend = _following && _defaultBlendTime > 0.0f;
        _active = live;
        _blending = blend;
        if (blend) {
            // Read before this step's Show, so a change in mid-blend starts from the mixed pose.
            // Duration and ease are copied too, so new defaults leave a running blend alone.
            _blendFrom = Shown();
            _blendElapsed = 0.0;
            _blendDuration = _defaultBlendTime;
            _blendEase = _defaultBlendEase;
        }
    } else if (_blending) {
        // Time counts from the step after the change: with 0.5 s steps, a 2 s blend evaluates the
        // ease at 0, 0.25, 0.5 and 0.75, then shows the target itself.
        _blendElapsed += static_cast<double>(deltaTime);
        if (_blendElapsed >= static_cast<double>(_blendDuration) - kEndTolerance)
            _blending = false;
    }
    _following = true;
    const CameraPose& target = live->Pose();
    if (!_blending) {
        Show(target);
        return;
    }
    const float t =
        Easing::Evaluate(_blendEase, static_cast<float>(_blendElapsed / _blendDuration));
    CameraPose pose;
    pose.position = Vector3::LerpUnclamped(_blendFrom.position, target.position, t);
    pose.rotation = Quaternion::SlerpUnclamped(_blendFrom.rotation, target.rotation, t);
    pose.fieldOfView = Mathf::LerpUnclamped(_blendFrom.fieldOfView, target.fieldOfView, t);
    Show(pose);
}

void CameraBrain::Show(const CameraPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = _camera.Get();
        camera && pose.fieldOfView > 0.0f && pose.fieldOfView < 180.0f) {
        camera->SetFieldOfView(pose.fieldOfView);
    }
}

CameraPose CameraBrain::Shown() const {
    const Camera* camera = _camera.Get();
    return {transform().Position(), transform().Rotation(), camera ? camera->FieldOfView() : 60.0f};
}

void CameraBrain::OnEnable() {
    _camera = GetComponent<Camera>();
    _active.Reset();
    _following = false;
    _blending = false;
    VirtualCameraRegistry::Current().AddBrain(*this);
}

void CameraBrain::OnDisable() {
    VirtualCameraRegistry::Current().RemoveBrain(*this);
}

void CameraBrain::Reflect(Fields& fields) {
    fields.Field("defaultBlendTime", _defaultBlendTime);
    fields.Field("defaultBlendEase", _defaultBlendEase);
}

}  // namespace blush
