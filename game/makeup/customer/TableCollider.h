#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Collider;

// Switches the collider on its own object off while a block or goal animation plays
// (StartBlockAnimation, StartGoalAnimation) and on again at EndBlockAnimation.
class TableCollider final : public Component {
public:
    void Start() override;

private:
    void SetColliderEnabled(bool enabled);

    Ref<Collider> _collider;
};

}  // namespace blush
