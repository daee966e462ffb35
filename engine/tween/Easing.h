#pragma once

#include "engine/tween/Ease.h"

namespace blush {

// The standard easing formulas.
class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    // The eased progress of `t` (0 to 1; other values extrapolate the formula). Every ease maps
    // 0 to 0 and 1 to 1; `overshoot` shapes the Back eases only.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

private:
    static float OutBounce(float t);
};

}  // namespace blush
