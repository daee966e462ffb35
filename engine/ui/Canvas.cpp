/*
 * Places screen-space canvases and answers which canvas or camera governs one. The questions are
 * settled by walking up the parents on each call, with nothing cached, so reparenting or disabling
 * a canvas takes effect at once. Nested canvases hand camera and ray queries to their root. Sync
 * derives the rect and world placement from the screen or camera view, and enabling a canvas
 * registers it with the UiRuntime before the first Sync.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace blush {

namespace {

// How far in front of the screen an overlay ray starts, so it meets elements at any depth
// that an overlay canvas uses.
constexpr float kOverlayRayStart = -100000.0f;

// Disabled canvases and those no longer alive are passed over, so to the walks below such an
// object holds no canvas.
Canvas* EnabledCanvasOn(const GameObject& object) {
    for (const auto& component : object.Components()) {
        auto* canvas = dynamic_cast<Canvas*>(component.get());
        if (canvas && canvas->IsAlive() && canvas->Enabled())
            return canvas;
    }
    return nullptr;
}

// Spares the setter call when the value already matches, so a repeated Sync with nothing changed
// doesn't touch the rect or transform through it.
template <class T>
void SetIfChanged(const T& current, const T& wanted, auto&& set) {
    if (!(current == wanted))
        set(wanted);
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* object = gameObject().Parent(); object; object = object->Parent()) {
        // The walk doesn't stop at the first hit: each canvas found higher up replaces the
        // previous one, which leaves the outermost.
        if (const Canvas* canvas = EnabledCanvasOn(*object))
            root = canvas;
    }
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    if (overrideSorting)
        return this;
    for (const GameObject* object = gameObject().Parent(); object; object = object->Parent()) {
        const Canvas* canvas = EnabledCanvasOn(*object);
        // The nearest overriding ancestor wins over the root. With A holding B holding C, and B
        // overriding, C sorts by B; without the override it sorts by A.
        if (canvas && (canvas->overrideSorting || canvas->IsRootCanvas()))
            return canvas;
    }
    return this;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    // A nested canvas's own renderMode and worldCamera are ignored in favour of the root's.
    if (root != this)
        return root->EventCamera();
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return worldCamera.Get();
        case RenderMode::WorldSpace:
            return worldCamera ? worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

std::optional<Ray> Canvas::ScreenPointToRay(const Vector2& screenPoint) const {
    const Canvas* root = RootCanvas();
    if (root != this)
        return root->ScreenPointToRay(screenPoint);
    if (Camera* camera = EventCamera())
        return camera->ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    // A missing camera means no ray only in world space. A screen-space camera canvas without one
    // falls through to the overlay ray, matching where Sync places it.
    if (renderMode == RenderMode::WorldSpace)
        return std::nullopt;
    return Ray(Vector3{screenPoint.x, screenPoint.y, kOverlayRayStart}, Vector3::Forward);
}

void Canvas::Sync() {
    if (renderMode == RenderMode::WorldSpace || !IsRootCanvas())
        return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const Screen& screen = Engine::Current().ScreenInfo();
    Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    Vector2 pixels{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    Vector2 center = pixels * 0.5f;
    if (camera) {
        const Rect view = camera->PixelRect();
        pixels = view.Size();
        center = view.Center();
    }
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
        // Overwrites the field, so a scaleFactor set by hand lasts only while there is no enabled
        // scaler.
        scaleFactor = scaler->ScaleFor(pixels);
    }
    const float scale = scaleFactor > 0.0f ? scaleFactor : 1.0f;

    // A 1920 x 1080 screen at scale 2 gives a rect of 960 x 540 units, centred at (960, 540) in
    // the world.
    const Vector2 size = pixels / scale;
    SetIfChanged(rect->AnchorMin(), Vector2::Zero,
                 [&](const Vector2& v) { rect->SetAnchorMin(v); });
    SetIfChanged(rect->AnchorMax(), Vector2::Zero,
                 [&](const Vector2& v) { rect->SetAnchorMax(v); });
    // The pivot is in the middle because the position set below is the centre of the view.
    SetIfChanged(rect->Pivot(), Vector2{0.5f, 0.5f}, [&](const Vector2& v) { rect->SetPivot(v); });
    SetIfChanged(rect->AnchoredPosition(), Vector2::Zero,
                 [&](const Vector2& v) { rect->SetAnchoredPosition(v); });
    SetIfChanged(rect->SizeDelta(), size, [&](const Vector2& v) { rect->SetSizeDelta(v); });

    Transform& own = transform();
    Vector3 position{center.x, center.y, 0.0f};
    Quaternion rotation = Quaternion::Identity;
    float worldPerUnit = scale;
    if (camera) {
        const Transform& eye = camera->transform();
        const float distance = planeDistance;
        // The height the camera sees at the canvas's distance. A perspective camera with a 90
        // degree field of view at distance 100 sees 2 x 100 x tan(45°) = 200 world units; for a
        // rect 500 units high that makes 0.4 world units per canvas unit.
        const float viewHeight =
            camera->Orthographic()
                ? 2.0f * camera->OrthographicSize()
                : 2.0f * distance * std::tan(camera->FieldOfView() * 0.5f * Mathf::kDeg2Rad);
        rotation = eye.Rotation();
        position = eye.Position() + eye.Forward() * distance;
        // A view without height would divide by zero, so the scale falls back to 1.
        worldPerUnit = size.y > 0.0f ? viewHeight / size.y : 1.0f;
    }
    SetIfChanged(own.Position(), position, [&](const Vector3& v) { own.SetPosition(v); });
    SetIfChanged(own.Rotation(), rotation, [&](const Quaternion& q) { own.SetRotation(q); });
    const Vector3 scaled{worldPerUnit, worldPerUnit, worldPerUnit};
    // Compared with ExactlyEquals and not through SetIfChanged, so even a tiny difference in scale
    // is written.
    if (!own.LocalScale().ExactlyEquals(scaled))
        own.SetLocalScale(scaled);
}

void Canvas::Awake() {
    // Sync gives up without a RectTransform, so one is added before the canvas is first enabled.
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    _runtime = &UiRuntime::Of(Engine::Current());
    _runtime->AddCanvas(this);
    Sync();
}

void Canvas::OnDisable() {
    // The pointer is kept after removal, so the destructor calls RemoveCanvas again for a canvas
    // that was disabled first; RemoveCanvas must accept one that it no longer holds.
    if (_runtime)
        _runtime->RemoveCanvas(this);
}

Canvas::~Canvas() {
    // Null when the canvas was never enabled, in which case there is nothing to remove.
    if (_runtime)
        _runtime->RemoveCanvas(this);
}

void Canvas::Reflect(Fields& fields) {
    fields.Field("renderMode", renderMode);
    fields.Field("sortingOrder", sortingOrder);
    fields.Field("overrideSorting", overrideSorting);
    fields.Field("scaleFactor", scaleFactor);
    fields.Field("planeDistance", planeDistance);
    fields.Field("worldCamera", worldCamera);
}

}  // namespace blush
