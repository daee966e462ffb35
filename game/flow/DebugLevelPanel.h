#pragma once

#include "engine/core/Component.h"

namespace blush {

// A creative-build panel that ends the level through the hub: its buttons call the reflected
// methods "Succeed" (the customer's walk-out has ended) and "Fail" (a scan failed). It hides
// itself unless the game settings mark a debug build.
class DebugLevelPanel final : public Component {
public:
    static void Succeed();
    static void Fail();

    void Awake() override;
    void Reflect(Fields& fields) override;
};

}  // namespace blush
