#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Transform;

// Turns a failed scan into the level's failure: the UI manager's failure completion, then the
// failure haptic, once per level and never after the level has succeeded.
class FailManager final : public Component {
public:
    bool IsFail() const { return isFail; }

    void Start() override;
    // "follower", "_human": transforms the content sets (unused by the level flow).
    void Reflect(Fields& fields) override;

private:
    void OnFailGame();

    bool isFail = false;
    Ref<Transform> follower;
    Ref<Transform> _human;
};

}  // namespace blush
