#include "engine/ui/RectMask2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

std::optional<Rect> RectMask2D::ScreenRect(const Canvas& root) const {
    const RectTransform* rectTransform = GetComponent<RectTransform>();
    if (!rectTransform)
        return std::nullopt;
    const Camera* camera = root.EventCamera();
    if (!camera && root.renderMode == RenderMode::WorldSpace)
        return std::nullopt;
    const Rect rect = rectTransform->GetRect();
    const float xMin = rect.XMin() + padding.x;
    const float yMin = rect.YMin() + padding.y;
    // Padding past the rect's size leaves nothing, not an inverted rect.
    const float xMax = Mathf::Max(xMin, rect.XMax() - padding.z);
    const float yMax = Mathf::Max(yMin, rect.YMax() - padding.w);
    const Vector3 corners[] = {{xMin, yMin, 0.0f}, {xMin, yMax, 0.0f}, {xMax, yMax, 0.0f},
                               {xMax, yMin, 0.0f}};
    const Matrix4x4& toWorld = transform().LocalToWorldMatrix();
    float left = Mathf::kInfinity;
    float bottom = Mathf::kInfinity;
    float right = -Mathf::kInfinity;
    float top = -Mathf::kInfinity;
    for (const Vector3& corner : corners) {
        const Vector3 world = toWorld.MultiplyPoint3x4(corner);
        // An overlay canvas's world units are screen pixels.
        const Vector3 screen = camera ? camera->WorldToScreenPoint(world) : world;
        left = Mathf::Min(left, screen.x);
        bottom = Mathf::Min(bottom, screen.y);
        right = Mathf::Max(right, screen.x);
        top = Mathf::Max(top, screen.y);
    }
    return Rect::MinMaxRect(left, bottom, right, top);
}

std::optional<Rect> RectMask2D::ScreenRect() const {
    const RectTransform* rectTransform = GetComponent<RectTransform>();
    const Canvas* canvas = rectTransform ? rectTransform->GetCanvas() : nullptr;
    if (!canvas)
        return std::nullopt;
    return ScreenRect(*canvas->RootCanvas());
}

void RectMask2D::Awake() {
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void RectMask2D::OnEnable() {
    _runtime = &UiRuntime::Of(Engine::Current());
    _runtime->AddMask(this);
}

void RectMask2D::OnDisable() {
    if (_runtime)
        _runtime->RemoveMask(this);
}

RectMask2D::~RectMask2D() {
    if (_runtime)
        _runtime->RemoveMask(this);
}

void RectMask2D::Reflect(Fields& fields) {
    fields.Field("padding", padding);
}

}  // namespace blush
