#pragma once

#include "engine/core/Component.h"

namespace blush {

class GameObject;

// Controls a whole UI subtree at once: its alpha, whether its selectables can be used and
// whether it catches the pointer. Nested groups combine: alphas multiply, the flags AND,
// up to and including a group that ignores its parents. Disabled groups count for nothing.
class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const { return _alpha; }
    // Clamped to 0..1 (NaN gives 0).
    void SetAlpha(float alpha);

    // The combined values of the groups on `object` and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    // "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    void Reflect(Fields& fields) override;

private:
    float _alpha = 1.0f;
};

}  // namespace blush
