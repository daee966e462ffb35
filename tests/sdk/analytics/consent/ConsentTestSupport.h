#pragma once

#include <string>

#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/analytics/consent/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush::test {

inline const Color kOffColor{0.4f, 0.4f, 0.4f, 1.0f};
inline const Color kOnColor{0.1f, 0.8f, 0.3f, 1.0f};

// A slide switch as a scene sets it up: a background image with an event trigger and the
// switch on one object, a knob below it. Its fields are set before it wakes.
inline Toggle& MakeSwitch(UiScene& scene, const std::string& name, const Rect& rect,
                          bool withTrigger = true) {
    RectTransform& box = scene.Box(name, rect);
    GameObject& object = box.gameObject();
    object.SetActive(false);
    auto* image = object.AddComponent<Image>();
    image->color = kOffColor;
    if (withTrigger)
        object.AddComponent<EventTrigger>();
    RectTransform& knob = RectTransform::Create(name + "Knob", box);
    auto* toggle = object.AddComponent<Toggle>();
    toggle->toggle = &knob;
    toggle->background = image;
    toggle->checkedColor = kOnColor;
    object.SetActive(true);
    return *toggle;
}

}  // namespace blush::test
