/*
 * Moves a position along a straight line and adds parabolic hops on y. Capture must run first: it
 * records the start and change that Apply builds each position from, and the start that Restore
 * writes back. Read and Write pick the property by `space`, which also decides whether `transform`
 * or `rect` must be set.
 */
#include "engine/tween/JumpDriver.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace blush {

Vector3 JumpDriver::Read() const {
    switch (space) {
        case JumpSpace::World:
            return transform->Position();
        case JumpSpace::Local:
            return transform->LocalPosition();
        case JumpSpace::Anchored: {
            const Vector2 anchored = rect->AnchoredPosition();
            return {anchored.x, anchored.y, 0.0f};
        }
    }
    return {};
}

void JumpDriver::Write(const Vector3& value) const {
    switch (space) {
        case JumpSpace::World:
            transform->SetPosition(value);
            break;
        case JumpSpace::Local:
            transform->SetLocalPosition(value);
            break;
        case JumpSpace::Anchored:
            rect->SetAnchoredPosition(Vector2{value.x, value.y});
            break;
    }
}

void JumpDriver::Capture(bool relative) {
    start = Read();
    change = relative ? endValue : endValue - start;
}

float JumpDriver::HeightAt(float progress) const {
    // At and beyond the ends the height is zero, so an ease that overshoots 1 stays on the line
    // instead of beginning another hop.
    if (count < 1 || progress <= 0.0f || progress >= 1.0f)
        return 0.0f;
    const float hops = progress * static_cast<float>(count);
    const float within = hops - Mathf::Floor(hops);
    // The product 4w(1 - w) peaks at 1 in mid-hop: with count 2 and progress 0.25, `within` is 0.5
    // and the height is exactly `power`.
    return power * 4.0f * within * (1.0f - within);
}

void JumpDriver::Apply(float eased, int loops, bool snapping) {
    Vector3 value = start + change * (eased + static_cast<float>(loops));
    value.y += HeightAt(eased);
    if (snapping)
        value = {Mathf::Round(value.x), Mathf::Round(value.y), Mathf::Round(value.z)};
    Write(value);
}

void JumpDriver::Restore() {
    Write(start);
}

}  // namespace blush
