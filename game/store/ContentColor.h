#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace blush {

class Renderer;

// The colour of a store item's look: tints material slot `materialIndex` of the renderer on
// its object (the preview object shows it; the salon takes it over, see SalonCosmetic).
class ContentColor final : public Component {
public:
    Color color = Color::White;
    int materialIndex = 0;

    // Tints slot `materialIndex` of `renderer` with `tint` (its own copy of the material); a slot
    // it does not have is logged and left alone.
    static void Tint(Renderer& renderer, int materialIndex, const Color& tint);

    void Awake() override;
    // "color", "materialIndex".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
