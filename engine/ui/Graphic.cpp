/*
 * Ties a drawn component to its rectangle, canvas, material and colour. Enabling registers it with
 * the engine's UI runtime; disabling or destroying it takes it out again. Rect and canvas are
 * looked up lazily and kept in mutable references, and an epoch counter from the runtime helps
 * decide when the canvas must be found afresh. The final colour is computed on request, so nothing
 * has to be pushed here when a tint or group alpha changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject* object) {
    for (; object; object = object->Parent()) {
        if (object == &ancestor)
            return true;
    }
    return false;
}

}  // namespace

Graphic::~Graphic() {
    // The pointer stays set after OnDisable, so RemoveGraphic can be called for a graphic that is
    // already removed.
    if (_runtime)
        _runtime->RemoveGraphic(this);
}

RectTransform* Graphic::GetRectTransform() const {
    if (!_rect)
        _rect = GetComponent<RectTransform>();
    return _rect.Get();
}

Canvas* Graphic::GetCanvas() const {
    // Before the first OnEnable there is no stored runtime, so the current engine's is used.
    UiRuntime& runtime = _runtime ? *_runtime : UiRuntime::Of(Engine::Current());
    Canvas* cached = _canvas.Get();
    // The epoch alone is not enough: the canvas must also still be enabled and still be above this
    // object. A null result never counts as valid, so a graphic outside every canvas searches
    // again on each call.
    const bool valid = cached && _canvasEpoch == runtime.CanvasEpoch() && cached->Enabled() &&
                       IsAncestorOrSelf(cached->gameObject(), GetGameObject());
    if (!valid) {
        _canvas = GetRectTransform() ? GetRectTransform()->GetCanvas() : nullptr;
        _canvasEpoch = runtime.CanvasEpoch();
    }
    return _canvas.Get();
}

Material* Graphic::GetMaterial() const {
    return _ownMaterial ? _ownMaterial.get() : material.Get();
}

Material& Graphic::InstanceMaterial() {
    // The copy is taken once; later changes to the shared material do not reach it.
    if (!_ownMaterial) {
        _ownMaterial = material ? std::make_unique<Material>(*material)
                                : std::make_unique<Material>("UI/Default");
    }
    return *_ownMaterial;
}

void Graphic::SetTintSource(Button* button) {
    _tintSource = button;
}

Color Graphic::Tint() const {
    const Button* source = _tintSource.Get();
    return source ? source->CurrentTint() : Color::White;
}

Color Graphic::DrawColor() const {
    Color drawn = color * Tint();
    if (GetGameObject())
        drawn.a *= CanvasGroup::AlphaAt(gameObject());
    return drawn;
}

bool Graphic::ContainsScreenPoint(const Vector2& screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    _runtime = &UiRuntime::Of(Engine::Current());
    _runtime->AddGraphic(this);
}

void Graphic::OnDisable() {
    if (_runtime)
        _runtime->RemoveGraphic(this);
}

void Graphic::Reflect(Fields& fields) {
    fields.Field("color", color);
    fields.Field("raycastTarget", raycastTarget);
    fields.Field("material", material);
}

}  // namespace blush
