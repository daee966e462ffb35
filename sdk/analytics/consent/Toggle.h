#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "framework/events/CallbackList.h"

namespace blush {

class Image;
class RectTransform;

// The SDK's two-state slide switch: a pointer-down on its object flips it, paints the
// background in the colour of the new state and puts the knob at that state's anchored
// position at once, then raises OnToggleChanged. It starts unchecked; the background's colour
// when the switch is created is its unchecked colour. It needs an EventTrigger on its object
// (to which it adds its pointer-down entry); without one, or without its knob or background,
// it logs an error once and does what it still can.
class Toggle final : public Component {
public:
    // The knob.
    Ref<RectTransform> toggle;
    Ref<Image> background;
    Color checkedColor = Color::White;
    Vector2 checkedPosition{60.0f, 0.0f};
    Vector2 unCheckedPosition{-60.0f, 0.0f};

    // Raised after each flip, when it has subscribers.
    CallbackList<> OnToggleChanged;

    bool IsCheck() const { return isCheck; }
    const Color& UnCheckedColor() const { return unCheckedColor; }

    // Flips the switch (what a pointer-down on it does).
    void OnPointerDown();

    void Awake() override;
    // "toggle", "background", "checkedColor", "checkedPosition", "unCheckedPosition", and the
    // method "OnPointerDown".
    void Reflect(Fields& fields) override;

private:
    Color unCheckedColor = Color::White;
    bool isCheck = false;
};

}  // namespace blush
