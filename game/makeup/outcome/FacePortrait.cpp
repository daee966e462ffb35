#include "game/makeup/outcome/FacePortrait.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

namespace blush {

FacePortrait::FacePortrait() = default;
FacePortrait::~FacePortrait() = default;

void FacePortrait::Awake() {
    _camera = GetComponent<Camera>();
    if (!_camera) {
        Engine::Current().Log().Error("FacePortrait on \"" + Name() + "\": no camera on its object; no portrait", this);
        return;
    }
    if (!_face) Engine::Current().Log().Error("FacePortrait on \"" + Name() + "\": no face to look at", this);
    const int side = std::clamp(_resolution, 16, 2048);
    _texture = std::make_unique<RenderTexture>(side, side);
    _camera->SetTargetTexture(_texture.get());
    for (const Ref<RawImage>& picture : _pictures) {
        if (picture) picture->texture = _texture.get();
    }
    _camera->SetEnabled(false);
}

bool FacePortrait::IsDrawing() const {
    return _camera && _camera->Enabled();
}

bool FacePortrait::AnyPictureShown() const {
    return std::any_of(_pictures.begin(), _pictures.end(),
                       [](const Ref<RawImage>& picture) { return picture && picture->IsActiveAndEnabled(); });
}

void FacePortrait::LateUpdate() {
    if (!_camera) return;
    const bool shown = _face && AnyPictureShown();
    if (shown) Follow();
    if (_camera->Enabled() != shown) _camera->SetEnabled(shown);
}

void FacePortrait::Follow() {
    const Transform& face = *_face;
    const Vector3 aim = face.TransformPoint(_aim);
    const Vector3 front = face.Forward().Normalized();
    // Looking straight up or down there is no upright view: keep the last one.
    if (front.x * front.x + front.z * front.z < 1e-4f) return;
    transform().SetPositionAndRotation(aim + front * _distance, Quaternion::LookRotation(-front));
}

void FacePortrait::Reflect(Fields& fields) {
    fields.Field("_face", _face);
    fields.Field("_pictures", _pictures);
    fields.Field("_aim", _aim);
    fields.Field("_distance", _distance);
    fields.Field("_resolution", _resolution);
}

}  // namespace blush
