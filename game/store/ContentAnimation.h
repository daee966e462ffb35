#pragma once

#include "engine/core/Component.h"

namespace blush {

// Spins a preview object about its vertical axis, `rotateSpeed` degrees per second of game time.
class ContentAnimation final : public Component {
public:
    float rotateSpeed = 10.0f;

    void Update() override;
    // "rotateSpeed".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
