#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace blush {

// Draws the object's graphic four more times beneath itself in effectColor, shifted by
// (+-x, +-y) of effectDistance, so text and shapes get a rim.
class Outline final : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Canvas units.
    Vector2 effectDistance{1.0f, -1.0f};
    // Multiply effectColor's alpha by the graphic's drawn alpha.
    bool useGraphicAlpha = true;

    // The four offsets the copies are drawn at, in drawing order.
    std::array<Vector2, 4> Offsets() const;

    // "effectColor", "effectDistance", "useGraphicAlpha".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
