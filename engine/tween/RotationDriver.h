#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

class Transform;

// How a RotationDriver turns: to end Euler angles the shorter way, through the Euler angles
// themselves (beyond 360 degrees), or by a further angle about an axis of the object's own.
enum class RotationKind : std::uint8_t { Shortest, Beyond360, AxisAngle };

// Drives the world or local rotation of a transform. The pointer is used only while the
// tween's target (the transform) is alive.
struct RotationDriver {
    Transform* transform = nullptr;
    bool local = false;
    RotationKind kind = RotationKind::Shortest;
    Vector3 endValue;    // Euler degrees, or the axis for AxisAngle
    float angle = 0.0f;  // degrees, for AxisAngle
    Quaternion start;
    Quaternion end;
    Vector3 startEuler;
    Vector3 changeEuler;
    // The whole turn from start to end, for incremental loops of the shortest kind.
    float turnDegrees = 0.0f;
    Vector3 turnAxis;

    void Capture(bool relative);
    // `eased` is the eased progress of the current loop, `loops` the loops already added.
    void Apply(float eased, int loops);
    void Restore();

private:
    Quaternion Read() const;
    void Write(const Quaternion& rotation) const;
};

}  // namespace blush
