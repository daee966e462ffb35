#pragma once

#include "engine/core/Component.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerEnterHandler.h"
#include "engine/ui/PointerExitHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace blush {

// A pressable element: onClick runs when the pointer goes down and comes up over it (see
// EventSystem) while it is interactable: its own flag and every enclosing canvas group's. It
// handles the pointer events even when not interactable, so they do not reach its parents.
// Its state tints the target graphic (by default the object's own graphic, as found when the
// button is enabled), read when the graphic is drawn.
class Button final : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    EngineEvent<> onClick;
    bool interactable = true;
    ColorBlock colors;
    // none: the Graphic on the button's own object.
    Ref<Graphic> targetGraphic;

    // Whether a click now would run onClick: interactable here and in the canvas groups above,
    // enabled on an active object.
    bool IsInteractable() const;
    State CurrentState() const;
    // The tint of the current state.
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    // "interactable", "colors", "targetGraphic", "onClick".
    void Reflect(Fields& fields) override;

private:
    Graphic* Target() const;

    Ref<Graphic> _tinted;

    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace blush
