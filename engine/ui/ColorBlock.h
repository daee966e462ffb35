#pragma once

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace blush {

// The tints a selectable gives its target graphic in each state, times colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::White;
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;

    void Reflect(Fields& fields) {
        fields.Field("normalColor", normalColor);
        fields.Field("highlightedColor", highlightedColor);
        fields.Field("pressedColor", pressedColor);
        fields.Field("disabledColor", disabledColor);
        fields.Field("colorMultiplier", colorMultiplier);
    }
};

}  // namespace blush
