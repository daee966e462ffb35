#include "game/store/WarningIcon.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"

namespace blush {

void WarningIcon::Play() {
    _scale.Kill();
    _tilt.Kill();
    transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
    transform().SetLocalEulerAngles(Vector3{0.0f, 0.0f, -20.0f});
    _scale = DOScale(transform(), 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    _tilt = DOLocalRotate(transform(), Vector3{0.0f, 0.0f, 20.0f}, 0.4f, RotateMode::Shortest).SetLoops(-1, LoopType::Yoyo);
}

void WarningIcon::Stop() {
    _scale.Kill();
    _tilt.Kill();
    transform().SetLocalRotation(Quaternion::Identity);
    transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
}

bool WarningIcon::IsPlaying() const {
    return _scale.Core() != nullptr;
}

void WarningIcon::OnDestroy() {
    _scale.Kill();
    _tilt.Kill();
}

}  // namespace blush
