#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/OverlapVolume.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Bounds.h"
#include "engine/render/Ray.h"

namespace blush {

class Rigidbody;

// Base of the shapes that ray casts hit and trigger volumes test. A collider takes part while it
// is enabled on an active object; it follows its object's world placement (position, rotation
// and scale) at the moment of each query. A ray that starts inside a box or sphere does not hit
// it; mesh colliders are surfaces, hit from either side.
class Collider : public Component {
public:
    // Triggers report overlaps (see TriggerListener) and are hit by ray casts like any other.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // The enabled Rigidbody on this object or its nearest ancestor with one; nullptr if none.
    // Kept from one call to the next until the engine's scene version changes.
    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned bounds.
    virtual Bounds GetBounds() const = 0;
    // The world-space volume that trigger overlaps use.
    virtual OverlapVolume Volume() const = 0;

    // Casts against this collider alone, whatever its layer; false when it is not enabled on an
    // active object, the ray is degenerate or the hit lies beyond maxDistance (world units).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Fills the geometric part of `hit` (not collider, rigidbody, object) for a ray with a unit
    // direction; what Raycast and the physics world use.
    virtual bool CastShape(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                           RaycastHit& hit) const = 0;
    // Sets hit.collider, hit.rigidbody and hit.gameObject to this collider's.
    void SetHitSource(RaycastHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // "isTrigger".
    void Reflect(Fields& fields) override;

protected:
    Collider() = default;

    // The object's world-to-local matrix, recomputed only when its placement changed; false when
    // the placement is singular (a zero scale), which no ray can hit.
    bool WorldToLocal(Matrix4x4& worldToLocal) const;
    // A local-space normal in world space (by the inverse transpose), unit length.
    static Vector3 NormalToWorld(const Matrix4x4& worldToLocal, const Vector3& localNormal);

private:
    bool _isTrigger = false;
    mutable Matrix4x4 _cachedLocalToWorld;
    mutable Matrix4x4 _cachedWorldToLocal;
    mutable bool _cachedSingular = true;
    mutable Ref<Rigidbody> _body;
    mutable std::uint64_t _bodyVersion = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace blush
