#pragma once

#include "engine/core/Ref.h"
#include "framework/Singleton.h"

namespace blush {

class GameObject;
class Routine;

// The level's outcome objects in the world: `lose` is shown 1 s after FailGame; `win` and `draw`
// are offered to the content and not shown by the level flow.
class UIController final : public Singleton<UIController> {
public:
    static constexpr float kOpenDelaySeconds = 1.0f;

    GameObject* Win() const { return win.Get(); }
    GameObject* Draw() const { return draw.Get(); }
    GameObject* Lose() const { return lose.Get(); }

    // Activates `text` 1 s of game time from now; an absent object is logged as an error.
    void OpenText(GameObject* text);

    void Start() override;
    // "win", "draw", "lose": object paths.
    void Reflect(Fields& fields) override;

private:
    Routine OpenLater(Ref<GameObject> text);

    Ref<GameObject> win;
    Ref<GameObject> draw;
    Ref<GameObject> lose;
};

}  // namespace blush
