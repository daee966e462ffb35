#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// The placements of a spawned pool copy. A missing parent stands for the world: the copy goes
// to the root of its scene and "the parent's forward" is +z.
class PoolPlacement {
public:
    static void At(Transform& copy, const Vector3& position);
    static void At(Transform& copy, const Vector3& position, const Quaternion& rotation);
    // Parent first (world placement kept), then local position zero, facing the parent's forward.
    static void Under(Transform& copy, Transform* parent);
    // World position, facing the parent's forward, then parent (world placement kept).
    static void AtUnder(Transform& copy, const Vector3& position, Transform* parent);
    // World position and rotation, then parent (world placement kept).
    static void AtUnder(Transform& copy, const Vector3& position, const Quaternion& rotation, Transform* parent);

private:
    static Quaternion FacingForwardOf(const Transform* parent);
};

}  // namespace blush
