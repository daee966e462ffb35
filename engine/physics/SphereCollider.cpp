/*
 * Gives a sphere its world-space shape for bounds, trigger overlaps and ray casts. All three start
 * from WorldCenter and WorldRadius, computed from the transform on each call, so nothing is cached
 * that a moved object could leave stale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

Vector3 SphereCollider::WorldCenter() const {
    return transform().LocalToWorldMatrix().MultiplyPoint3x4(_center);
}

float SphereCollider::WorldRadius() const {
    const auto& m = transform().LocalToWorldMatrix().m;
    float largest = 0.0f;
    // Each of the first three columns is a local axis in world space, and its length is that
    // axis's scale. Scale (1, 2, 3) with radius 0.5 gives 1.5.
    for (std::size_t column = 0; column < 3; ++column) {
        const Vector3 axis{m[column][0], m[column][1], m[column][2]};
        largest = std::max(largest, axis.Magnitude());
    }
    return std::fabs(_radius) * largest;
}

Bounds SphereCollider::GetBounds() const {
    const float radius = WorldRadius();
    return Bounds{WorldCenter(), {radius, radius, radius}};
}

OverlapVolume SphereCollider::Volume() const {
    return OverlapVolume::Sphere(WorldCenter(), WorldRadius());
}

bool SphereCollider::CastShape(const Vector3& origin, const Vector3& unitDirection,
                               float maxDistance, RaycastHit& hit) const {
    const Vector3 center = WorldCenter();
    const float radius = WorldRadius();
    const Vector3 offset = origin - center;
    const float along = Vector3::Dot(offset, unitDirection);
    // Negative inside the sphere, zero on its surface, positive outside. A ray starting exactly on
    // the surface passes the test below and hits at distance 0.
    const float outside = offset.SqrMagnitude() - radius * radius;
    // Started inside, or outside and heading away.
    if (outside < 0.0f || (outside > 0.0f && along > 0.0f))
        return false;
    // Solves t * t + 2 * along * t + outside = 0 for the nearer root, which relies on a unit
    // direction. From (0, 0, -5) along +z to a unit sphere at the origin, along is -5, outside 24
    // and the discriminant 1, so the distance is 4.
    const float discriminant = along * along - outside;
    if (discriminant < 0.0f)
        return false;
    const float distance = std::max(0.0f, -along - std::sqrt(discriminant));
    if (distance > maxDistance)
        return false;
    hit.distance = distance;
    hit.point = origin + unitDirection * distance;
    const Vector3 outward = (hit.point - center).Normalized();
    // A point that coincides with the centre, as with a zero radius, has no outward direction; the
    // reversed ray still gives a unit normal facing it.
    hit.normal = outward.SqrMagnitude() > 0.0f ? outward : -unitDirection;
    return true;
}

void SphereCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields.Field("center", _center);
    fields.Field("radius", _radius);
}

}  // namespace blush
