#pragma once

#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/JumpDriver.h"
#include "engine/tween/RotationDriver.h"
#include "engine/tween/SequenceDriver.h"
#include "engine/tween/TransformDriver.h"
#include "engine/tween/ValueDriver.h"
#include "engine/tween/WobbleDriver.h"

namespace blush {

// What a tween drives: nothing (an interval or an inert tween), a value through a getter and a
// setter, a placement of a transform, a rotation, a jump, a shake or punch, or a sequence of
// other tweens.
using TweenDriver =
    std::variant<std::monostate, ValueDriver<float>, ValueDriver<int>, ValueDriver<Vector2>,
                 ValueDriver<Vector3>, ValueDriver<Vector4>, ValueDriver<Color>, TransformDriver,
                 RotationDriver, JumpDriver, WobbleDriver, SequenceDriver>;

}  // namespace blush
