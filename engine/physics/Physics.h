#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace blush {

// Scene queries and settings of the current engine's PhysicsWorld.
class Physics {
public:
    Physics() = delete;

    // The nearest hit along the ray within maxDistance (world units) on an enabled collider of an
    // active object whose layer is in layerMask; trigger colliders are hit too. A ray starting
    // inside a box or sphere does not hit it. False, with `hit` untouched, when nothing is hit or
    // the ray is degenerate (zero or non-finite direction, non-finite origin).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::kInfinity,
                        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::kInfinity,
                        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    // The nearest hit on each collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::kInfinity,
        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::kInfinity,
        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);

    // Metres per second squared; (0, -9.81, 0) unless set.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace blush
