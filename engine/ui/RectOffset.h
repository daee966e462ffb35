#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// Insets from the four edges of a rect, in canvas units (layout padding).
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }

    void Reflect(Fields& fields) {
        fields.Field("left", left);
        fields.Field("right", right);
        fields.Field("top", top);
        fields.Field("bottom", bottom);
    }
};

}  // namespace blush
