#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace blush {

class Camera;

// A camera's matrices and axes for one frame, and the pixels of its target it draws to.
struct CameraView {
    Matrix4x4 view = Matrix4x4::Identity;
    Matrix4x4 projection = Matrix4x4::Identity;
    Matrix4x4 viewProjection = Matrix4x4::Identity;
    Vector3 eye;
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    bool orthographic = false;
    // The viewport in pixels of the target, rounded to whole pixels.
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    static CameraView Of(const Camera& camera);
    // A view whose world units are the pixels of a width x height target (origin bottom left,
    // depth -10000..10000): screen-space overlay canvases.
    static CameraView Pixels(int width, int height);

    // Depth of a world point along the view axis (distance in front of the eye).
    float Depth(const Vector3& world) const;
    // The direction from a world point towards the viewer.
    Vector3 TowardsViewer(const Vector3& world) const;
};

}  // namespace blush
