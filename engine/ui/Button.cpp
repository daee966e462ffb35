/*
 * Turns pointer events into two flags, pressed and hovered, and derives the state and tint from
 * them on request, so a change in interactability shows without any event. While enabled, the
 * button is the tint source of one graphic, which it remembers in order to detach from that same
 * graphic later.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace blush {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

// The order of the tests is the priority: disabled hides a press, and a press hides hovering.
// Since OnPointerExit leaves the press alone, a held button still looks pressed after the pointer
// slides off.
Button::State Button::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    if (_pressed)
        return State::Pressed;
    if (_hovered)
        return State::Highlighted;
    return State::Normal;
}

Color Button::CurrentTint() const {
    Color tint = colors.normalColor;
    switch (CurrentState()) {
        case State::Normal:
            break;
        case State::Highlighted:
            tint = colors.highlightedColor;
            break;
        case State::Pressed:
            tint = colors.pressedColor;
            break;
        case State::Disabled:
            tint = colors.disabledColor;
            break;
    }
    return tint * colors.colorMultiplier;
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
    // A press that starts while not interactable is not remembered, even if the button becomes
    // interactable before the release.
    _pressed = IsInteractable();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    // Tested again here because interactability can change between the press and the click.
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData& /*eventData*/) {
    // Recorded even when not interactable, so the highlight appears as soon as the button becomes
    // usable.
    _hovered = true;
}

void Button::OnPointerExit(PointerEventData& /*eventData*/) {
    _hovered = false;
}

Graphic* Button::Target() const {
    return targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
}

void Button::OnEnable() {
    // Later changes to targetGraphic take effect only at the next enable.
    _tinted = Target();
    if (Graphic* target = _tinted.Get())
        target->SetTintSource(this);
}

void Button::OnDisable() {
    _pressed = false;
    _hovered = false;
    if (Graphic* target = _tinted.Get())
        target->SetTintSource(nullptr);
    _tinted = nullptr;
}

void Button::Reflect(Fields& fields) {
    fields.Field("interactable", interactable);
    fields.Field("colors", colors);
    fields.Field("targetGraphic", targetGraphic);
    fields.Field("onClick", onClick);
}

}  // namespace blush
