#pragma once

#include "framework/anim/AnimationController.h"

namespace blush {

// A sample AnimationController: when it first runs it sets the trigger Attack, the float Speed
// to 1.5 and the int State to 0.
class TestAnimation final : public AnimationController {
public:
    void Start() override;
};

}  // namespace blush
