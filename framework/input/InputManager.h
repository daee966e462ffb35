#pragma once

#include "engine/math/Vector2.h"
#include "framework/Singleton.h"

namespace blush {

// The scene's reading of how fast the finger moves.
class InputManager : public Singleton<InputManager> {
public:
    // While the primary button is held: the pointer's movement this frame in screen sizes per
    // second, each axis clamped to [-3, 3]; (0, 0) otherwise, and in a frame of no duration.
    Vector2 InputVelocity() const;
};

}  // namespace blush
