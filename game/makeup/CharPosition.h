#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The type of a face region; as the payload of a region change it carries the region's index.
enum class CharPosition : int { Lips = 0, Cheek = 1, Eyes = 2, Nails = 3, Hair = 4 };

template <>
struct EnumNames<CharPosition> {
    static constexpr EnumName kNames[] = {{0, "Lips"}, {1, "Cheek"}, {2, "Eyes"}, {3, "Nails"}, {4, "Hair"}};
};

}  // namespace blush
