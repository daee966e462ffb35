/*
 * Runs a two-state switch driven by pointer-downs. Awake hooks the switch to the event trigger on
 * its object and takes the background's colour as the unchecked one; each pointer-down then flips
 * the state, updates colour and knob, and notifies the listeners. Awake does not move the knob,
 * which stays where the scene put it until the first flip.
 */
#include "sdk/analytics/consent/Toggle.h"

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace blush {

void Toggle::Awake() {
    Logger& log = Engine::Current().Log();
    if (EventTrigger* trigger = GetComponent<EventTrigger>()) {
        // The trigger keeps the listener, so it holds a reference that can be tested and not a
        // bare `this`, which would dangle once the switch is destroyed.
        const Ref<Toggle> self(this);
        trigger->On(EventTriggerType::PointerDown).AddListener([self](PointerEventData&) {
            if (Toggle* alive = self.Get())
                alive->OnPointerDown();
        });
    } else {
        log.Error("Toggle on " + Printable(Name()) +
                      ": expected an EventTrigger on the same object; pointer-downs do not flip it",
                  this);
    }
    if (Image* image = background.Get()) {
        // Must be read before the first flip repaints the background. The unchecked colour is not
        // a reflected field, so this is its only source; without a background it stays white.
        unCheckedColor = image->color;
    } else {
        log.Error("Toggle on " + Printable(Name()) + ": 'background' is not set; the colour stays as it is",
                  this);
    }
    if (!toggle.Get()) {
        log.Error("Toggle on " + Printable(Name()) + ": 'toggle' (the knob) is not set; it does not move",
                  this);
    }
}

void Toggle::OnPointerDown() {
    // The old state picks the new look. With the default positions, the first press finds false,
    // sets isCheck to true and puts the knob at x = 60; the second finds true and takes it back to
    // x = -60.
    const bool wasChecked = isCheck;
    isCheck = !isCheck;
    if (Image* image = background.Get())
        image->color = wasChecked ? unCheckedColor : checkedColor;
    if (RectTransform* knob = toggle.Get())
        knob->SetAnchoredPosition(wasChecked ? unCheckedPosition : checkedPosition);
    // Raised last, so that listeners such as MainPanel, which read IsCheck() in response, see the
    // new state.
    if (OnToggleChanged.HasSubscribers())
        OnToggleChanged.Invoke();
}

void Toggle::Reflect(Fields& fields) {
    fields.Field("toggle", toggle);
    fields.Field("background", background);
    fields.Field("checkedColor", checkedColor);
    fields.Field("checkedPosition", checkedPosition);
    fields.Field("unCheckedPosition", unCheckedPosition);
    fields.Method("OnPointerDown", [this](const MessageArg&) { OnPointerDown(); });
}

}  // namespace blush
