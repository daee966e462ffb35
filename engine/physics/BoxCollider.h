#pragma once

#include "engine/physics/Collider.h"

namespace blush {

// A box in its object's local space (centre and full size), placed by the object's transform,
// so it rotates and scales with it.
class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    // Full size per local axis (negative sizes count as positive); default one unit.
    Vector3 Size() const { return _size; }
    void SetSize(const Vector3& size) { _size = size; }

    Bounds GetBounds() const override;
    OverlapVolume Volume() const override;
    bool CastShape(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                   RaycastHit& hit) const override;
    // "isTrigger", "center", "size".
    void Reflect(Fields& fields) override;

private:
    Vector3 _center{0.0f, 0.0f, 0.0f};
    Vector3 _size{1.0f, 1.0f, 1.0f};
};

}  // namespace blush
