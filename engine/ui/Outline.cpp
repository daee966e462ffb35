/*
 * Computes the shifts for the rim copies by taking every sign combination of the effect distance,
 * and exposes the settings to reflection.
 */
#include "engine/ui/Outline.h"

#include "engine/core/Reflection.h"

namespace blush {

std::array<Vector2, 4> Outline::Offsets() const {
    const float x = effectDistance.x;
    const float y = effectDistance.y;
    // The default (1, -1) gives (1, -1), (1, 1), (-1, -1), (-1, 1).
    return {Vector2{x, y}, Vector2{x, -y}, Vector2{-x, y}, Vector2{-x, -y}};
}

void Outline::Reflect(Fields& fields) {
    fields.Field("effectColor", effectColor);
    fields.Field("effectDistance", effectDistance);
    fields.Field("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace blush
