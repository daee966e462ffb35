#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The animator parameters an AnimationController knows, each named as its enum value.
enum class AnimationType { State = 0, Jump = 1, Attack = 2, Success = 3, Speed = 4, Health = 5 };

template <>
struct EnumNames<AnimationType> {
    static constexpr EnumName kNames[] = {{0, "State"},   {1, "Jump"},  {2, "Attack"},
                                          {3, "Success"}, {4, "Speed"}, {5, "Health"}};
};

// The number of AnimationType values.
inline constexpr int kAnimationTypeCount = 6;

}  // namespace blush
