#include "ui/tapfeedback/TapFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/loading/RectPlacement.h"

namespace blush {

void TapFeedback::Awake() { Create(); }

void TapFeedback::Create() {
    if (_created) return;
    _created = true;
    _rectTransform = gameObject().GetComponent<RectTransform>();
    RawImage* image = gameObject().GetComponent<RawImage>();
    if (!image) {
        Engine::Current().Log().Error("TapFeedback: the effect needs a RawImage beside it to draw the ring", this);
        return;
    }
    _timeCurve = AnimationCurve();
    _material = &image->InstanceMaterial();
    _color = kDefaultTint;
    ResetMaterial();
}

void TapFeedback::InitParticle(float animationTime, float length) {
    Create();
    _animationTime = animationTime;
    SetLength(length);
    ResetMaterial();
}

void TapFeedback::InitParticle(const Color& color, const AnimationCurve& timeCurve, float animationTime,
                               float length) {
    Create();
    _color = color;
    _timeCurve = timeCurve;
    _animationTime = animationTime;
    SetLength(length);
    ResetMaterial();
}

void TapFeedback::SetLength(float length) {
    _length = length;
    if (_rectTransform) _rectTransform->SetSizeDelta(Vector2{length, length});
}

void TapFeedback::ResetMaterial() {
    if (!_material) return;
    _material->SetFloat(kRadius, 0.0f);
    _material->SetColor(kTint, _color);
}

void TapFeedback::PlayParticle(const Vector3& particlePosition) {
    RectPlacement::PlaceAt(transform(), particlePosition);
    gameObject().SetActive(true);
    // A replay while the ring still runs starts it over instead of running it twice as fast.
    StopCoroutine(_animation);
    _currentTime = 0.0f;
    _animation = StartCoroutine(Animate());
}

Routine TapFeedback::Animate() {
    for (;;) {
        if (_currentTime < _animationTime) {
            _currentTime += Engine::Current().Clock().DeltaTime();
            if (_material) _material->SetFloat(kRadius, _timeCurve.Evaluate(_currentTime / _animationTime));
            co_await NextFrame{};
        } else {
            _currentTime = 0.0f;
            if (_material) _material->SetFloat(kRadius, 0.0f);
            gameObject().SetActive(false);
            co_return;
        }
    }
}

void TapFeedback::Reflect(Fields& fields) {
    fields.Field("_animationTime", _animationTime);
    fields.Field("_length", _length);
    fields.Field("_color", _color);
    fields.Field("_timeCurve", _timeCurve);
}

}  // namespace blush
