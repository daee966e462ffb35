#pragma once

#include "engine/physics/Collider.h"

namespace blush {

// A sphere in its object's local space. It stays a sphere in the world: its centre follows the
// transform and its radius grows with the largest scale axis.
class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    // Local radius; default half a unit (negative radii count as positive).
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    Vector3 WorldCenter() const;
    float WorldRadius() const;

    Bounds GetBounds() const override;
    OverlapVolume Volume() const override;
    bool CastShape(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                   RaycastHit& hit) const override;
    // "isTrigger", "center", "radius".
    void Reflect(Fields& fields) override;

private:
    Vector3 _center{0.0f, 0.0f, 0.0f};
    float _radius = 0.5f;
};

}  // namespace blush
