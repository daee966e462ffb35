#pragma once

#include "engine/math/Vector3.h"

namespace blush {

// A half-line from an origin along a unit direction. The constructor normalises the direction;
// a zero direction becomes Forward so that a ray always points somewhere.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& from, const Vector3& towards)
        : origin(from), direction(towards.Normalized()) {
        if (direction.SqrMagnitude() == 0.0f)
            direction = Vector3::Forward;
    }

    // The point `distance` world units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace blush
