#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The easing functions: how a tween's progress (0 to 1 in time) maps to progress in value.
// In: slow start; Out: slow end; InOut: both. Back overshoots (by 1.70158 unless set), Bounce
// settles in decaying bounces.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The library's default ease, used by every tween that is not given one (sequences and the
// oscillating tweens, shake and punch, run linearly).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

template <>
struct EnumNames<Ease> {
    static constexpr EnumName kNames[] = {
        {0, "Linear"},     {1, "InQuad"},     {2, "OutQuad"},    {3, "InOutQuad"},
        {4, "InCubic"},    {5, "OutCubic"},   {6, "InOutCubic"}, {7, "InQuart"},
        {8, "OutQuart"},   {9, "InOutQuart"}, {10, "InBack"},    {11, "OutBack"},
        {12, "InOutBack"}, {13, "InBounce"},  {14, "OutBounce"}, {15, "InOutBounce"},
    };
};

}  // namespace blush
