/*
 * Takes a snapshot of a scene camera, or builds a pixel-space view for a target of a given size,
 * and answers depth and direction queries from it. The snapshot does not follow later camera
 * changes, so it has to be taken again once the camera moves.
 */
#include "app/window/CameraView.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace blush {

CameraView CameraView::Of(const Camera& camera) {
    CameraView view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    // The projection stands on the left because points pass through the view matrix first.
    view.viewProjection = view.projection * view.view;
    const Transform& placement = camera.transform();
    view.eye = placement.Position();
    const Quaternion rotation = placement.Rotation();
    view.forward = rotation * Vector3{0.0f, 0.0f, 1.0f};
    view.right = rotation * Vector3{1.0f, 0.0f, 0.0f};
    view.up = rotation * Vector3{0.0f, 1.0f, 0.0f};
    view.orthographic = camera.Orthographic();
    const Rect pixels = camera.PixelRect();
    view.x = static_cast<int>(std::lround(pixels.x));
    view.y = static_cast<int>(std::lround(pixels.y));
    // Rounding the edges, not the size, keeps adjoining viewports free of gaps and overlaps: x
    // 100.5 and right edge 201 give x 101 and width 100.
    view.width = static_cast<int>(std::lround(pixels.XMax())) - view.x;
    view.height = static_cast<int>(std::lround(pixels.YMax())) - view.y;
    return view;
}

CameraView CameraView::Pixels(int width, int height) {
    CameraView view;
    view.projection = Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f,
                                       static_cast<float>(height), -10000.0f, 10000.0f);
    view.viewProjection = view.projection;
    // The eye sits at the near end of the depth range, so a point at z 0 has Depth 10000.
    view.eye = Vector3{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, -10000.0f};
    view.orthographic = true;
    view.width = width;
    view.height = height;
    return view;
}

float CameraView::Depth(const Vector3& world) const {
    return Vector3::Dot(world - eye, forward);
}

Vector3 CameraView::TowardsViewer(const Vector3& world) const {
    if (orthographic)
        return forward * -1.0f;
    const Vector3 towards = eye - world;
    const float length = towards.Magnitude();
    // A point at the eye has no direction of its own; the fallback avoids dividing by zero.
    return length > 1e-6f ? towards / length : forward * -1.0f;
}

}  // namespace blush
