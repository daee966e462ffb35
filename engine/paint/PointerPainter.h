#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/paint/SphereBrush.h"

namespace blush {

class Camera;

// Feeds brushes from the pointer. In every frame in which the primary pointer is held it casts
// a ray from the main camera through the pointer against `layerMask` up to `maxDistance`; on a
// hit, its brushes (the data-set list, or else every brush on this object; brushes that are off
// or on inactive objects are skipped) stamp at the hit point. Within one hold, consecutive hits
// are joined: stamps are laid between them, on the surface under the line (each point cast
// again from the camera, the line itself where that misses), at most half the smallest brush
// radius apart, so a fast stroke leaves no gap. A frame whose ray misses ends the joining, and
// so does letting go: nothing is painted between holds.
class PointerPainter final : public Component {
public:
    // Stamps per brush per frame at most, however long the stroke.
    static constexpr int kMaxStampsPerFrame = 1024;

    const std::vector<Ref<SphereBrush>>& Brushes() const { return _brushes; }
    // Empty: the brushes on this object.
    void SetBrushes(std::vector<Ref<SphereBrush>> brushes) { _brushes = std::move(brushes); }
    std::uint32_t RaycastLayers() const { return _layerMask; }
    void SetRaycastLayers(std::uint32_t mask) { _layerMask = mask; }
    // World units.
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);

    void OnDisable() override;
    void Update() override;

    // "brushes" (paths to objects with a SphereBrush), "layerMask" (-1: every layer; default
    // every layer but "Ignore Raycast"), "maxDistance" (default 1000).
    void Reflect(Fields& fields) override;

private:
    std::vector<SphereBrush*> UsableBrushes() const;
    // The points to stamp after `from` up to `to`, at most `spacing` apart.
    void Join(const Camera& camera, const Vector3& from, const Vector3& to, float spacing, int depth,
              std::vector<Vector3>& points) const;
    // The surface point under a world point seen from the camera; the point itself when the
    // ray through it hits nothing.
    Vector3 OnSurface(const Camera& camera, const Vector3& point) const;

    std::vector<Ref<SphereBrush>> _brushes;
    std::uint32_t _layerMask = LayerMask::kDefaultRaycastLayers;
    float _maxDistance = 1000.0f;
    bool _joining = false;
    Vector3 _lastHit;
    bool _reportedNoCamera = false;
};

}  // namespace blush
