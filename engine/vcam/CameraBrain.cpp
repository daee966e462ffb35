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
    VirtualCameraRegistry::Current().KeepOuts(_keepOuts);
    if (live != _active.Get()) {
        const bool own = live->BlendInTime() >= 0.0f;
        const float duration = own ? live->BlendInTime() : _defaultBlendTime;
        bool blend = _following && duration > 0.0f;
        _active = live;
        if (blend) {
            _blendFrom = Shown();
            _route = _keepOuts.Route(_blendFrom.position, live->Pose().position);
            blend = _route.kind != CameraRoute::Kind::Cut;
            _blendElapsed = 0.0;
            _blendDuration = duration;
            _blendEase = own ? live->BlendInEase() : _defaultBlendEase;
        }
        _blending = blend;
    } else if (_blending) {
        _blendElapsed += static_cast<double>(deltaTime);
        if (_blendElapsed >= static_cast<double>(_blendDuration) - kEndTolerance)
            _blending = false;
    }
    _following = true;
    const CameraPose& target = live->Pose();
    CameraPose pose = target;
    if (_blending) {
        const float t =
            Easing::Evaluate(_blendEase, static_cast<float>(_blendElapsed / _blendDuration));
        pose.position = _route.At(t, target.position);
        pose.rotation = Quaternion::SlerpUnclamped(_blendFrom.rotation, target.rotation, t);
        pose.fieldOfView = Mathf::LerpUnclamped(_blendFrom.fieldOfView, target.fieldOfView, t);
    }
    // A volume that moved onto the camera, or a camera moved into one, is seen from just outside.
    pose.position = _keepOuts.PushOut(pose.position);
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
