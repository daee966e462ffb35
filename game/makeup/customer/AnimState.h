#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The poses of the character-controller level kind.
enum class AnimState : int { ZenPose = 0, Cartwheel = 1, Split = 2, Nirvana = 3 };

template <>
struct EnumNames<AnimState> {
    static constexpr EnumName kNames[] = {{0, "ZenPose"}, {1, "Cartwheel"}, {2, "Split"}, {3, "Nirvana"}};
};

}  // namespace blush
