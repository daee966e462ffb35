/*
 * Tweens a vector property of a transform on the axes chosen by the bits of `axes`. Capture
 * records start and change and must run before Apply or Restore. Both of these take the undriven
 * axes from the live value and write the whole vector in one call.
 */
#include "engine/tween/TransformDriver.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace blush {

Vector3 TransformDriver::Read() const {
    switch (property) {
        case TransformProperty::Position:
            return transform->Position();
        case TransformProperty::LocalPosition:
            return transform->LocalPosition();
        case TransformProperty::LocalScale:
            return transform->LocalScale();
        case TransformProperty::AnchoredPosition: {
            const Vector2 anchored = rect->AnchoredPosition();
            return {anchored.x, anchored.y, 0.0f};
        }
    }
    return {};
}

void TransformDriver::Write(const Vector3& value) const {
    switch (property) {
        case TransformProperty::Position:
            transform->SetPosition(value);
            break;
        case TransformProperty::LocalPosition:
            transform->SetLocalPosition(value);
            break;
        case TransformProperty::LocalScale:
            transform->SetLocalScale(value);
            break;
        case TransformProperty::AnchoredPosition:
            rect->SetAnchoredPosition(Vector2{value.x, value.y});
            break;
    }
}

void TransformDriver::Capture(bool relative) {
    start = Read();
    change = Vector3::Zero;
    for (int axis = 0; axis < 3; ++axis) {
        // Bit n stands for axis n: with axes = kX | kZ = 5, y is skipped because 5 & 2 is 0.
        if (axes & (1u << axis))
            change[axis] = relative ? endValue[axis] : endValue[axis] - start[axis];
    }
}

void TransformDriver::Apply(float progress, bool snapping) {
    // With all axes driven, every component is overwritten below, so no read is needed. Otherwise,
    // beginning from `start` would undo what another tween did to the remaining axes.
    Vector3 value = axes == kAll ? start : Read();
    for (int axis = 0; axis < 3; ++axis) {
        if (!(axes & (1u << axis)))
            continue;
        // From start 2 with change 6, progress 0.5 gives 5; progress above 1 carries on past the
        // end value.
        const float component = start[axis] + change[axis] * progress;
        value[axis] = snapping ? Mathf::Round(component) : component;
    }
    Write(value);
}

void TransformDriver::Restore() {
    Vector3 value = axes == kAll ? start : Read();
    for (int axis = 0; axis < 3; ++axis) {
        if (axes & (1u << axis))
            value[axis] = start[axis];
    }
    Write(value);
}

}  // namespace blush
