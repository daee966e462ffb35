#pragma once

#include "engine/core/Component.h"

namespace blush {

// Destroys its own object as soon as it is created (content that only the editor needs).
class SelfDestroy final : public Component {
public:
    void Awake() override;
};

}  // namespace blush
