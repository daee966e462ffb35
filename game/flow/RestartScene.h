#pragma once

#include "engine/core/Component.h"

namespace blush {

// A button that loads the current level's scene again (GameManager.LoadCurrentLevelScene) when
// clicked; further clicks while that load runs are ignored.
class RestartScene final : public Component {
public:
    void Awake() override;

    // Whether a click has started the reload.
    bool IsRestarting() const { return _restarting; }

private:
    void Restart();

    bool _restarting = false;
};

}  // namespace blush
