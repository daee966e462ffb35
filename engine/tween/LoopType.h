#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// How a looping tween repeats. Restart: each loop runs from the start value to the end value
// again. Yoyo: every other loop runs backwards, so an even count of loops ends where it began.
// Incremental: each loop starts where the previous one ended, adding the change again.
enum class LoopType { Restart, Yoyo, Incremental };

template <>
struct EnumNames<LoopType> {
    static constexpr EnumName kNames[] = {{0, "Restart"}, {1, "Yoyo"}, {2, "Incremental"}};
};

}  // namespace blush
