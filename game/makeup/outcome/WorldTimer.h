#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class TweenAnimation;

// Holds the tween animation on its own object paused from the start and plays it on FailGame.
class WorldTimer final : public Component {
public:
    void Start() override;

private:
    Ref<TweenAnimation> _animation;
};

}  // namespace blush
