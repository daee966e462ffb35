#pragma once

#include <algorithm>

#include "engine/math/Vector3.h"

namespace blush {

// An axis-aligned box by centre and extents (half sizes).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    // Grows the box to hold `point`.
    void Encapsulate(const Vector3& point) { *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    bool Contains(const Vector3& point) const {
        const Vector3 min = Min(), max = Max();
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
               point.z <= max.z;
    }
};

}  // namespace blush
