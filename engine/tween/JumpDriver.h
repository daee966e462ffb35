#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace blush {

class RectTransform;
class Transform;

// Where a JumpDriver moves: the world position, the local position or the anchored position.
enum class JumpSpace : std::uint8_t { World, Local, Anchored };

// Drives a position along a straight line to the end while it hops `count` times, each hop a
// parabola `power` high along y (a negative power hops downwards). The hops divide the eased
// progress evenly, so the position is on the line at every landing. The pointers are used only
// while the tween's target is alive.
struct JumpDriver {
    Transform* transform = nullptr;
    RectTransform* rect = nullptr;
    JumpSpace space = JumpSpace::World;
    Vector3 endValue;
    float power = 0.0f;
    int count = 1;
    Vector3 start;
    Vector3 change;

    void Capture(bool relative);
    // `eased` is the eased progress of the current loop, `loops` the loops already added.
    void Apply(float eased, int loops, bool snapping);
    void Restore();

    // The height above the line at `progress` (0 to 1 over the whole jump).
    float HeightAt(float progress) const;

private:
    Vector3 Read() const;
    void Write(const Vector3& value) const;
};

}  // namespace blush
