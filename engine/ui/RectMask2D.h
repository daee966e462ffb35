#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace blush {

class Canvas;
class RectTransform;
class UiRuntime;

// Clips the graphics below its object to its rect: while enabled, every Graphic on a
// descendant is drawn only inside, and hit by the pointer only inside, the intersection of the
// screen rects of all enabled masks among its ancestors (UiRuntime::ClipRectOf). The graphic
// on the mask's own object is not clipped by this mask. A rotated or tilted mask clips to the
// screen bounds of its rect. Adds a RectTransform on Awake when the object has none.
class RectMask2D final : public Component {
public:
    // Insets of the clip rect from the mask's rect, in its local units: x left, y bottom,
    // z right, w top (negative values widen it).
    Vector4 padding;

    // The padded rect's bounds in screen pixels (origin bottom left) as `root` (the root
    // canvas the mask is drawn under) shows it; none when the canvas cannot map world points
    // to the screen (world space without a camera).
    std::optional<Rect> ScreenRect(const Canvas& root) const;
    // The same through the mask's own root canvas; none outside every canvas.
    std::optional<Rect> ScreenRect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~RectMask2D() override;
    // "padding".
    void Reflect(Fields& fields) override;

private:
    UiRuntime* _runtime = nullptr;
};

}  // namespace blush
