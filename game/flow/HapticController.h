#pragma once

#include "engine/core/Component.h"

namespace blush {

// Plays MediumImpact each time the hub reports a collected node.
class HapticController final : public Component {
public:
    void Start() override;
};

}  // namespace blush
