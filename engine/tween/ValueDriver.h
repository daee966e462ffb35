#pragma once

#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace blush {

// Drives a value of type T (float, int, Vector2, Vector3, Vector4 or Color) through a getter
// and a setter: start + change x progress, where the change is end - start (or the end value
// itself when relative). Ints are tweened as floats and rounded to the nearest whole number.
template <class T>
struct ValueDriver {
    // The setter and the values come first: they are what every step reads.
    std::function<void(T)> setter;
    T start{};
    T change{};
    T endValue{};
    std::function<T()> getter;

    void Capture(bool relative) {
        start = getter();
        change = relative ? endValue : endValue - start;
    }
    // `progress` is the eased progress plus the loops already added (incremental loops).
    void Apply(float progress, bool snapping) { setter(ValueAt(progress, snapping)); }
    void Restore() { setter(start); }

    T ValueAt(float progress, bool snapping) const {
        if constexpr (std::is_same_v<T, int>) {
            return Mathf::RoundToInt(static_cast<float>(start) +
                                     static_cast<float>(change) * progress);
        } else {
            const T value = start + change * progress;
            return snapping ? Snap(value) : value;
        }
    }

    static float Snap(float v) { return Mathf::Round(v); }
    static Vector2 Snap(const Vector2& v) { return {Mathf::Round(v.x), Mathf::Round(v.y)}; }
    static Vector3 Snap(const Vector3& v) {
        return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)};
    }
    static Vector4 Snap(const Vector4& v) {
        return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z), Mathf::Round(v.w)};
    }
    // Colours are never snapped.
    static Color Snap(const Color& c) { return c; }
};

}  // namespace blush
