#include "engine/vcam/VirtualCamera.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/TextForm.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace blush {

namespace {

// The finite check rejects NaN and infinities; both bounds are exclusive.
bool ValidFieldOfView(float degrees) {
    return std::isfinite(degrees) && degrees > 0.0f && degrees < 180.0f;
}

}  // namespace

void VirtualCamera::SetFieldOfView(float degrees) {
    if (!ValidFieldOfView(degrees)) {
        Engine::Current().Log().Error("VirtualCamera \"" + Name() +
                                          "\": field of view must lie in (0, 180) degrees, got " +
                                          ToText(degrees) + "; kept " + ToText(_fieldOfView),
                                      this);
        return;
    }
    _fieldOfView = degrees;
}

// Looks the stage up only while the handle is empty, so a camera without a stage searches again on
// each call.
FollowStage* VirtualCamera::GetFollowStage() const {
    // The cached handle turns none when the stage is destroyed; a stage added later is found then.
    if (!_followStage)
        _followStage = GetComponent<FollowStage>();
    return _followStage.Get();
}

NoiseStage* VirtualCamera::GetNoiseStage() const {
    if (!_noiseStage)
        _noiseStage = GetComponent<NoiseStage>();
    return _noiseStage.Get();
}

void VirtualCamera::UpdateCamera(float deltaTime) {
    Transform& own = transform();
    Vector3 position = own.Position();
    FollowStage* body = GetFollowStage();
    if (const Transform* target = _follow.Get(); target && body && body->Enabled()) {
        position = body->PositionFor(*target);
        own.SetPosition(position);
    }
    Quaternion rotation = own.Rotation();
    if (const Transform* aim = _lookAt.Get()) {
        // Aims from the position just computed, so the camera looks from where it now sits rather
        // than from where it was last frame.
        const Vector3 direction = aim->Position() - position;
        // A target at the camera's own position gives no direction: keep the rotation.
        if (direction.SqrMagnitude() > 1e-12f) {
            rotation = Quaternion::LookRotation(direction, Vector3::Up);
            own.SetRotation(rotation);
        }
    }
    // The pose is rebuilt from unshaken values each time, so shakes never add up from frame to
    // frame.
    _pose.position = position;
    _pose.rotation = rotation;
    _pose.fieldOfView = _fieldOfView;
    NoiseStage* noise = GetNoiseStage();
    if (noise && noise->Enabled()) {
        noise->Advance(deltaTime);
        noise->Apply(_pose);
    }
}

void VirtualCamera::OnEnable() {
    // Gives the camera a current pose before a brain can find it; a step of 0 seconds leaves the
    // noise phase where it was.
    UpdateCamera(0.0f);
    VirtualCameraRegistry::Current().Activate(*this);
}

void VirtualCamera::OnDisable() {
    VirtualCameraRegistry::Current().Deactivate(*this);
}

void VirtualCamera::Reflect(Fields& fields) {
    fields.Field("follow", _follow);
    fields.Field("lookAt", _lookAt);
    float degrees = _fieldOfView;
    fields.Field("fieldOfView", degrees);
    if (fields.Reading() && degrees != _fieldOfView)
        SetFieldOfView(degrees);
    fields.Field("blendInTime", _blendInTime);
    fields.Field("blendInEase", _blendInEase);
}

}  // namespace blush
