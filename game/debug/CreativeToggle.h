#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class CanvasGroup;

// A hidden control of the creative build: held for 3 seconds, it opens the level-select scene.
// Its object needs an EventTrigger (the press and release are read from it).
class CreativeToggle final : public Component {
public:
    static constexpr float kHoldSeconds = 3.0f;

    // Not used; kept for the scenes that list them.
    std::vector<Ref<CanvasGroup>> canvasGroups;
    bool isDown = false;
    float elapsedTime = 0.0f;

    // Adds the press ("Down") and release ("Up") entries to the object's EventTrigger.
    void Start() override;
    // Counts the hold in game time; at 3 s opens the level select once and starts over.
    void Update() override;
    // "canvasGroups".
    void Reflect(Fields& fields) override;
};

// Keeps its object, a panel of creative controls, across scene loads. It shows only with the
// debug controls on; otherwise it removes itself at once.
class CreativePanel final : public Component {
public:
    void Awake() override;
};

}  // namespace blush
