#pragma once

#include "engine/core/Component.h"

namespace blush {

// Turns a failed scan into the level's failure: the UI manager's failure completion, then the
// failure haptic.
class FailManager final : public Component {
public:
    bool IsFail() const { return isFail; }

    void Start() override;

private:
    bool isFail = false;
};

}  // namespace blush
