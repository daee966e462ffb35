#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace blush {

// A collider's world-space volume for overlap tests: an oriented box (a centre and three half
// axes, as a transform maps a local box) or a sphere. Boxes are compared exactly by separating
// axes; a sphere against a box treats the box's axes as perpendicular, which they are unless a
// non-uniform scale sits above a rotation in the hierarchy.
struct OverlapVolume {
    enum class Shape { None, Box, Sphere };

    Shape shape = Shape::None;
    Vector3 center;
    Vector3 halfAxes[3];
    float radius = 0.0f;

    // The local box (centre, full size) placed by `localToWorld`.
    static OverlapVolume Box(const Matrix4x4& localToWorld, const Vector3& localCenter,
                             const Vector3& size);
    static OverlapVolume AxisAligned(const Bounds& bounds);
    static OverlapVolume Sphere(const Vector3& center, float radius);

    // Whether the volumes share a point (touching counts); a None volume overlaps nothing.
    bool Overlaps(const OverlapVolume& other) const;
};

}  // namespace blush
