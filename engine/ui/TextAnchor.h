#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// Where content sits inside a rect: three rows (upper, middle, lower) of three columns.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The column of an anchor as a fraction of the width: 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// The row of an anchor as a fraction of the height from the bottom: 1 upper, 0.5 middle, 0 lower.
constexpr float VerticalFraction(TextAnchor anchor) {
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

template <>
struct EnumNames<TextAnchor> {
    static constexpr EnumName kNames[] = {
        {0, "UpperLeft"},  {1, "UpperCenter"},  {2, "UpperRight"},
        {3, "MiddleLeft"}, {4, "MiddleCenter"}, {5, "MiddleRight"},
        {6, "LowerLeft"},  {7, "LowerCenter"},  {8, "LowerRight"},
    };
};

}  // namespace blush
