/*
 * Builds world-space volumes from colliders' shapes and tests pairs of them for a shared point.
 * Overlaps picks the test by shape: squared distance for two spheres, the closest point of the box
 * for a sphere and a box, and separating axes for two boxes. The factories take absolute sizes, so
 * negative input still gives a usable volume. Comparisons are arranged so that volumes that just
 * touch overlap.
 */
#include "engine/physics/OverlapVolume.h"

#include <cmath>

namespace blush {

namespace {

// The matrix is indexed column first, so this is the image of a local axis, with its scale still
// in it.
Vector3 Column(const Matrix4x4& m, int index) {
    const auto c = static_cast<std::size_t>(index);
    return {m.m[c][0], m.m[c][1], m.m[c][2]};
}

// Half the extent of a box projected onto `axis`.
float ProjectedRadius(const OverlapVolume& box, const Vector3& axis) {
    // Grows with the length of `axis`, as the projected offset does, so the two can be compared
    // without normalising the axis.
    return std::fabs(Vector3::Dot(box.halfAxes[0], axis)) +
           std::fabs(Vector3::Dot(box.halfAxes[1], axis)) +
           std::fabs(Vector3::Dot(box.halfAxes[2], axis));
}

// Unit edge directions of a box, with flat (zero) axes replaced by perpendicular ones, so a flat
// box still offers the separating axes of its outline.
void EdgeDirections(const OverlapVolume& box, Vector3 (&directions)[3]) {
    // Compared with squared lengths, so an axis shorter than 1e-10 counts as flat.
    constexpr float kFlat = 1e-20f;
    int flat = 0;
    for (int i = 0; i < 3; ++i) {
        directions[i] = box.halfAxes[i];
        if (directions[i].SqrMagnitude() < kFlat)
            ++flat;
    }
    // A box shrunk to a point has no direction of its own, so the world axes serve.
    if (flat == 3) {
        directions[0] = Vector3::Right;
        directions[1] = Vector3::Up;
        directions[2] = Vector3::Forward;
        return;
    }
    if (flat == 2) {
        int kept = 0;
        while (directions[kept].SqrMagnitude() < kFlat)
            ++kept;
        const Vector3 along = directions[kept];
        // Taking Right only when x is smaller than y keeps the helper from being parallel to
        // `along`. For (0, 3, 0) it is Right, and the cross product is (0, 0, -3).
        const Vector3 helper =
            std::fabs(along.x) < std::fabs(along.y) ? Vector3::Right : Vector3::Up;
        directions[(kept + 1) % 3] = Vector3::Cross(along, helper);
    }
    // At most one axis is still flat here, and it becomes the perpendicular of the other two.
    for (int i = 0; i < 3; ++i) {
        if (directions[i].SqrMagnitude() < kFlat) {
            directions[i] = Vector3::Cross(directions[(i + 1) % 3], directions[(i + 2) % 3]);
        }
    }
    for (Vector3& direction : directions)
        direction = direction / direction.Magnitude();
}

// Tries up to 15 axes: three face normals of each box and nine edge pairs. One axis with a gap
// proves the boxes apart; if none has a gap, they overlap.
bool BoxesOverlap(const OverlapVolume& a, const OverlapVolume& b) {
    const Vector3 offset = b.center - a.center;
    Vector3 edgesA[3], edgesB[3];
    EdgeDirections(a, edgesA);
    EdgeDirections(b, edgesB);
    auto separatedAlong = [&](const Vector3& axis) {
        // Near-parallel edge pairs give a near-zero cross product that separates nothing.
        if (axis.SqrMagnitude() < 1e-12f)
            return false;
        // Strictly greater, so touching boxes are not separated.
        return std::fabs(Vector3::Dot(offset, axis)) >
               ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
    };
    // The face normals of a parallelepiped are the cross products of its edge directions.
    for (int i = 0; i < 3; ++i) {
        const Vector3 faceA = Vector3::Cross(edgesA[(i + 1) % 3], edgesA[(i + 2) % 3]);
        const Vector3 faceB = Vector3::Cross(edgesB[(i + 1) % 3], edgesB[(i + 2) % 3]);
        if (separatedAlong(faceA) || separatedAlong(faceB))
            return false;
    }
    for (const Vector3& edgeA : edgesA) {
        for (const Vector3& edgeB : edgesB) {
            if (separatedAlong(Vector3::Cross(edgeA, edgeB)))
                return false;
        }
    }
    return true;
}

bool SphereOverlapsBox(const OverlapVolume& sphere, const OverlapVolume& box) {
    const Vector3 offset = sphere.center - box.center;
    Vector3 closest = box.center;
    for (const Vector3& half : box.halfAxes) {
        const float length = half.Magnitude();
        // A flat axis adds nothing to the closest point, and dividing by its length would be a
        // division by zero.
        if (length == 0.0f)
            continue;
        const Vector3 unit = half / length;
        const float along = Vector3::Dot(offset, unit);
        // Clamps to the box: with a half length of 2 and a sphere centre 3 along, the point stops
        // at 2, leaving a distance of 1. A centre inside the box is its own closest point.
        closest += unit * (along < -length ? -length : (along > length ? length : along));
    }
    return (sphere.center - closest).SqrMagnitude() <= sphere.radius * sphere.radius;
}

}  // namespace

OverlapVolume OverlapVolume::Box(const Matrix4x4& localToWorld, const Vector3& localCenter,
                                 const Vector3& size) {
    OverlapVolume volume;
    volume.shape = Shape::Box;
    volume.center = localToWorld.MultiplyPoint3x4(localCenter);
    for (int i = 0; i < 3; ++i) {
        // `size` is the full size, so half of it scales each column.
        volume.halfAxes[i] = Column(localToWorld, i) * (std::fabs(size[i]) * 0.5f);
    }
    return volume;
}

OverlapVolume OverlapVolume::AxisAligned(const Bounds& bounds) {
    OverlapVolume volume;
    volume.shape = Shape::Box;
    volume.center = bounds.center;
    volume.halfAxes[0] = {std::fabs(bounds.extents.x), 0.0f, 0.0f};
    volume.halfAxes[1] = {0.0f, std::fabs(bounds.extents.y), 0.0f};
    volume.halfAxes[2] = {0.0f, 0.0f, std::fabs(bounds.extents.z)};
    return volume;
}

OverlapVolume OverlapVolume::Sphere(const Vector3& center, float radius) {
    OverlapVolume volume;
    volume.shape = Shape::Sphere;
    volume.center = center;
    volume.radius = std::fabs(radius);
    return volume;
}

bool OverlapVolume::Overlaps(const OverlapVolume& other) const {
    if (shape == Shape::None || other.shape == Shape::None)
        return false;
    if (shape == Shape::Sphere && other.shape == Shape::Sphere) {
        const float reach = radius + other.radius;
        return (center - other.center).SqrMagnitude() <= reach * reach;
    }
    // Two spheres were dealt with above, so the other volume must be a box.
    if (shape == Shape::Sphere)
        return SphereOverlapsBox(*this, other);
    if (other.shape == Shape::Sphere)
        return SphereOverlapsBox(other, *this);
    return BoxesOverlap(*this, other);
}

}  // namespace blush
