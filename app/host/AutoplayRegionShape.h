#pragma once

#include <optional>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace blush {

class Camera;
struct PaintableObject;

// Where a face region shows on screen, as a player sees it through the main camera: the
// screen rect around the part of its paint layer that its mask leaves open, a point well
// inside that part where no paint blob or pot lies in front of the face (where the bot sets
// its finger down), and the brush's radius in pixels there.
class AutoplayRegionShape {
public:
    // Screen pixels, origin bottom left, clipped to the screen.
    Rect rect;
    Vector2 anchor;
    float brushPixels = 0.0f;

    // Measures a region: the mask (the region's, else its paint layer's starting texture) is
    // sampled over the triangles of the paint layer's sub-mesh (a skinned mesh in its current
    // pose); without a mask or a mesh the renderer's bounds stand for the region. `brushRadius`
    // is in world units. Nothing when the region has no paint layer or renderer, or no part of
    // it lies in front of the camera and on the screen.
    static std::optional<AutoplayRegionShape> Measure(const PaintableObject& region, const Camera& camera,
                                                      float brushRadius, Vector2 screenSize);
};

}  // namespace blush
