#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace blush {

class RectTransform;
class Transform;

// Which placement a TransformDriver tweens.
enum class TransformProperty : std::uint8_t {
    Position,
    LocalPosition,
    LocalScale,
    AnchoredPosition
};

// Drives a placement vector of a transform (or the anchored position of a rect transform, as
// x and y) on some or all of its axes; the other axes keep whatever value they have at each
// step, so tweens of different axes of one object work together. The object pointer is used
// only while the tween's target (that object) is alive.
struct TransformDriver {
    static constexpr std::uint8_t kX = 1;
    static constexpr std::uint8_t kY = 2;
    static constexpr std::uint8_t kZ = 4;
    static constexpr std::uint8_t kAll = kX | kY | kZ;

    Transform* transform = nullptr;
    RectTransform* rect = nullptr;  // for AnchoredPosition
    TransformProperty property = TransformProperty::Position;
    std::uint8_t axes = kAll;
    Vector3 endValue;
    Vector3 start;
    Vector3 change;

    Vector3 Read() const;
    void Write(const Vector3& value) const;

    void Capture(bool relative);
    void Apply(float progress, bool snapping);
    void Restore();
};

}  // namespace blush
