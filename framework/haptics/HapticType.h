#pragma once

#include <cstdint>

#include "engine/core/Reflection.h"

namespace blush {

// A named haptic effect; each value names the haptics package's effect of the same name.
enum class HapticType : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

template <>
struct EnumNames<HapticType> {
    static constexpr EnumName kNames[] = {
        {0, "Selection"},   {1, "Success"},      {2, "Warning"},     {3, "Failure"},
        {4, "LightImpact"}, {5, "MediumImpact"}, {6, "HeavyImpact"}, {7, "RigidImpact"},
        {8, "SoftImpact"},  {9, "None"},
    };
};

}  // namespace blush
