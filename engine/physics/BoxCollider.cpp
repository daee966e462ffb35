/*
 * Answers bounds, overlap and ray queries for a box held in local space. Bounds are carried out to
 * world space through the transform's matrix, while a cast brings the ray into local space, where
 * the box is axis-aligned, and turns the normal back.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace blush {

Bounds BoxCollider::GetBounds() const {
    const Matrix4x4& localToWorld = transform().LocalToWorldMatrix();
    const Vector3 half{std::fabs(_size.x) * 0.5f, std::fabs(_size.y) * 0.5f,
                       std::fabs(_size.z) * 0.5f};
    const auto& m = localToWorld.m;
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // The absolute values add up the reach of all three half sizes along this world axis. A
        // unit cube turned 45 degrees about y reaches 0.354 + 0.354, about 0.707, along x.
        extents[row] =
            std::fabs(m[0][r]) * half.x + std::fabs(m[1][r]) * half.y + std::fabs(m[2][r]) * half.z;
    }
    return Bounds{localToWorld.MultiplyPoint3x4(_center), extents};
}

OverlapVolume BoxCollider::Volume() const {
    return OverlapVolume::Box(transform().LocalToWorldMatrix(), _center, _size);
}

bool BoxCollider::CastShape(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                            RaycastHit& hit) const {
    Matrix4x4 worldToLocal;
    if (!WorldToLocal(worldToLocal))
        return false;
    // The local ray keeps the world parameter: local(origin + t * dir) = o + t * d.
    const Vector3 o = worldToLocal.MultiplyPoint3x4(origin);
    const Vector3 d = worldToLocal.MultiplyVector(unitDirection);
    float entry = -Mathf::kInfinity, exit = Mathf::kInfinity;
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = std::fabs(_size[axis]) * 0.5f;
        const float min = _center[axis] - half, max = _center[axis] + half;
        // A ray parallel to this pair of faces cannot be divided by its direction: it misses
        // outside them and is unrestricted between them.
        if (d[axis] == 0.0f) {
            if (o[axis] < min || o[axis] > max)
                return false;
            continue;
        }
        float t1 = (min - o[axis]) / d[axis], t2 = (max - o[axis]) / d[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        // The ray is inside the box only after entering the last slab, so the latest entry is the
        // hit and its axis names the face.
        if (t1 > entry) {
            entry = t1;
            entryAxis = axis;
        }
        exit = std::min(exit, t2);
    }
    // Behind the ray, missed, started inside, or too far.
    if (entryAxis < 0 || entry > exit || entry < 0.0f || entry > maxDistance)
        return false;
    Vector3 localNormal;
    // The face entered looks against the ray along that axis.
    localNormal[entryAxis] = d[entryAxis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = entry;
    hit.point = origin + unitDirection * entry;
    hit.normal = NormalToWorld(worldToLocal, localNormal);
    return true;
}

void BoxCollider::Reflect(Fields& fields) {
    Collider::Reflect(fields);
    fields.Field("center", _center);
    fields.Field("size", _size);
}

}  // namespace blush
