#pragma once

#include "engine/core/Component.h"

namespace blush {

// A button that reloads the current level's scene when clicked.
class RestartScene final : public Component {
public:
    void Awake() override;
};

}  // namespace blush
