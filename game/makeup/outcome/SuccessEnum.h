#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// How well a level was passed.
enum class SuccessEnum : int { Low = 0, Medium = 1, High = 2 };

template <>
struct EnumNames<SuccessEnum> {
    static constexpr EnumName kNames[] = {{0, "Low"}, {1, "Medium"}, {2, "High"}};
};

}  // namespace blush
