/*
 * Turns an object into a pixel rect by trying its sources in a fixed order: UI rect, then
 * collider, then renderer. Overlay UI corners are used as they stand, while other corners are
 * projected through a camera and enclosed by their extremes. A missing camera or a corner that is
 * not in front of it gives no rect at all, never a partial one.
 */
#include "engine/ScreenLocator.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

// The screen rect around world points seen through `camera`; nothing when any lies behind it.
template <std::size_t N>
std::optional<Rect> Around(const Camera& camera, const std::array<Vector3, N>& points) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const Vector3 screen = camera.WorldToScreenPoint(points[i]);
        // One such corner rejects the whole set, because its projected x and y would not bound the
        // visible part.
        if (screen.z <= 0.0f) return std::nullopt;
        // The first point seeds all four extremes. Starting from the zeros would stretch the rect
        // to the screen's corner: x values 300 and 500 would give 0 to 500.
        minX = i == 0 ? screen.x : std::min(minX, screen.x);
        maxX = i == 0 ? screen.x : std::max(maxX, screen.x);
        minY = i == 0 ? screen.y : std::min(minY, screen.y);
        maxY = i == 0 ? screen.y : std::max(maxY, screen.y);
    }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

std::optional<Rect> AroundBounds(const Bounds& bounds) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const Vector3 min = bounds.Min(), max = bounds.Max();
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max on one axis, so i = 5 (binary 101) is max x, min y, max
        // z.
        corners[static_cast<std::size_t>(i)] = Vector3{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                                                       (i & 4) ? max.z : min.z};
    }
    return Around(*camera, corners);
}

}  // namespace

std::optional<Rect> ScreenRectOf(GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        const std::array<Vector3, 4> corners = rect->GetWorldCorners();
        // An element without a canvas is measured like one on an overlay canvas.
        if (!canvas || canvas->RootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) {
            // On an overlay canvas one world unit is one screen pixel.
            return Rect::MinMaxRect(std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                                    std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}),
                                    std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}),
                                    std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}));
        }
        const Camera* camera = canvas->RootCanvas()->EventCamera();
        if (!camera) camera = Camera::Main();
        return camera ? Around(*camera, corners) : std::nullopt;
    }
    // A disabled or inactive collider does not end the search; the renderer below still gets its
    // turn.
    if (const auto* collider = object.GetComponent<Collider>(); collider && collider->IsActiveAndEnabled()) {
        return AroundBounds(collider->GetBounds());
    }
    if (const auto* renderer = object.GetComponent<Renderer>(); renderer && renderer->IsActiveAndEnabled()) {
        return AroundBounds(renderer->bounds());
    }
    return std::nullopt;
}

}  // namespace blush
