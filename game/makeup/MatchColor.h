#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The colour family of a splash; painting over a blob of another family mixes the colours.
enum class MatchColor : int { Red = 0, Green = 1, Blue = 2, Orange = 3, Yellow = 4, Purple = 5 };

template <>
struct EnumNames<MatchColor> {
    static constexpr EnumName kNames[] = {{0, "Red"},    {1, "Green"},  {2, "Blue"},
                                          {3, "Orange"}, {4, "Yellow"}, {5, "Purple"}};
};

}  // namespace blush
