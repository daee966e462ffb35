#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// How a rotation tween reaches its end angles. Shortest: the shorter way between the two
// orientations (a turn of at most 180 degrees). Beyond360: the Euler angles themselves are
// tweened from the current ones (each in [0, 360)) to the end ones, so an end of (0, 0, 360)
// from (0, 0, 0) turns once fully round.
enum class RotateMode { Shortest, Beyond360 };

template <>
struct EnumNames<RotateMode> {
    static constexpr EnumName kNames[] = {{0, "Shortest"}, {1, "Beyond360"}};
};

}  // namespace blush
