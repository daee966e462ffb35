#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;

// The end-of-level panel: its object's first child, hidden when it starts and shown on
// EndGameEnd.
class EndGamePanel final : public Component {
public:
    void Start() override;

private:
    Ref<GameObject> _endGamePanel;
};

}  // namespace blush
