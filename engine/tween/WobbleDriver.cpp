/*
 * Computes an offset for the tween's progress and adds it to a start value, for position, scale or
 * rotation. Capture must run before Apply or Restore, and a shake also needs BuildShake
 * beforehand; a punch is computed from its formula alone. Each Apply works from the captured start
 * and not from the current value, so steps don't accumulate error and both kinds end where they
 * began.
 */
#include "engine/tween/WobbleDriver.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace blush {

void WobbleDriver::BuildShake(Random& random, float randomness, bool fadeOut) {
    const int count = vibrato < 1 ? 1 : vibrato;
    points.clear();
    // The two extra places are the zero offsets at both ends: a vibrato of 10 gives 12 points and
    // so 11 moves.
    points.reserve(static_cast<std::size_t>(count) + 2);
    points.push_back(Vector3::Zero);
    Vector3 direction = random.OnUnitSphere();
    for (int k = 0; k < count; ++k) {
        // With a count of 4 the strengths are 1, 0.75, 0.5 and 0.25; the return to zero is the
        // separate last point.
        const float strength =
            fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
        points.push_back(Vector3::Scale(direction, amount) * strength);
        // Turn back, then deviate by up to `randomness` degrees about a random axis.
        const Vector3 axis = random.OnUnitSphere();
        const float deviation = random.Range(-randomness, randomness);
        // Normalizing keeps the direction at length 1, so rounding doesn't build up over many
        // turns and the size comes from `amount` and the strength alone.
        direction = (Quaternion::AngleAxis(deviation, axis) * -direction).Normalized();
    }
    points.push_back(Vector3::Zero);
}

Vector3 WobbleDriver::OffsetAt(float progress) const {
    // Eased progress outside 0 to 1 is held at the ends, where the offset is zero.
    const float t = Mathf::Clamp01(progress);
    if (punch) {
        const float cycles = static_cast<float>(vibrato < 1 ? 1 : vibrato);
        // With one cycle, t = 0.25 gives a swing of 1 and an offset of 0.75 x amount. At t = 0.75
        // the swing is -1; an elasticity of 0.5 halves it, and the fall-off leaves -0.125 x
        // amount.
        float swing = Mathf::Sin(2.0f * Mathf::kPi * cycles * t);
        if (swing < 0.0f)
            swing *= Mathf::Clamp01(elasticity);
        return amount * (swing * (1.0f - t));
    }
    // Without built points there is no shake; this also keeps the size arithmetic below from
    // wrapping.
    if (points.size() < 2)
        return Vector3::Zero;
    const auto segments = static_cast<float>(points.size() - 1);
    const float along = t * segments;
    auto index = static_cast<std::size_t>(along);
    // At t = 1 the index would be the last point, which has no successor. Stepping back one makes
    // the fraction 1, so the result is exactly that last point.
    if (index >= points.size() - 1)
        index = points.size() - 2;
    return Vector3::LerpUnclamped(points[index], points[index + 1],
                                  along - static_cast<float>(index));
}

void WobbleDriver::Capture() {
    switch (property) {
        case WobbleProperty::LocalPosition:
            start = transform->LocalPosition();
            break;
        case WobbleProperty::LocalScale:
            start = transform->LocalScale();
            break;
        case WobbleProperty::LocalRotation:
            startRotation = transform->LocalRotation();
            break;
    }
}

// Snapping affects positions only; scale and rotation ignore it.
void WobbleDriver::Apply(float progress, bool snapping) {
    const Vector3 offset = OffsetAt(progress);
    switch (property) {
        case WobbleProperty::LocalPosition: {
            Vector3 value = start + offset;
            if (snapping)
                value = {Mathf::Round(value.x), Mathf::Round(value.y), Mathf::Round(value.z)};
            transform->SetLocalPosition(value);
            break;
        }
        case WobbleProperty::LocalScale:
            transform->SetLocalScale(start + offset);
            break;
        case WobbleProperty::LocalRotation:
            transform->SetLocalRotation(startRotation * Quaternion::Euler(offset));
            break;
    }
}

void WobbleDriver::Restore() {
    switch (property) {
        case WobbleProperty::LocalPosition:
            transform->SetLocalPosition(start);
            break;
        case WobbleProperty::LocalScale:
            transform->SetLocalScale(start);
            break;
        case WobbleProperty::LocalRotation:
            transform->SetLocalRotation(startRotation);
            break;
    }
}

}  // namespace blush
