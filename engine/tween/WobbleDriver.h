#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

class Random;
class Transform;

// Which local placement a WobbleDriver moves; rotation offsets are Euler degrees turned after
// the start rotation.
enum class WobbleProperty : std::uint8_t { LocalPosition, LocalScale, LocalRotation };

// Drives a local placement around its start value and back to it.
//  - Punch: an oscillation of `vibrato` cycles whose amplitude falls linearly from `amount`
//    to 0; the swings to the opposite side are `elasticity` (0 to 1) as large.
//  - Shake: straight moves through `vibrato` random offsets and back to the start. Each offset
//    is `amount` (per axis) along a direction that turns back from the previous one, deviating
//    by up to `randomness` degrees; with fade-out the offsets shrink evenly towards the end.
// The pointer is used only while the tween's target (the transform) is alive.
struct WobbleDriver {
    Transform* transform = nullptr;
    WobbleProperty property = WobbleProperty::LocalPosition;
    bool punch = false;
    Vector3 amount;
    int vibrato = 10;
    float elasticity = 1.0f;
    std::vector<Vector3> points;  // shake: the offsets visited, from the start back to it
    Vector3 start;
    Quaternion startRotation;

    // Draws the shake's offsets from `random`.
    void BuildShake(Random& random, float randomness, bool fadeOut);

    void Capture();
    void Apply(float progress, bool snapping);
    void Restore();

    // The offset from the start value at `progress` (0 to 1).
    Vector3 OffsetAt(float progress) const;
};

}  // namespace blush
