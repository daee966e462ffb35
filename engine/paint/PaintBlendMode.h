#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace blush {

class Fields;

// How a brush lays its colour down: the colour (its alpha is not used: painted texels end
// opaque), a mask texture whose alpha weights each texel (none: weight 1), and an opacity
// (0..1) that scales every weight. Setting the colour or the mask keeps the other parameters.
struct PaintBlendMode {
    Color color = Color::White;
    Ref<Texture> texture;
    float opacity = 1.0f;

    // "color", "texture" (a texture by name), "opacity".
    void Reflect(Fields& fields);
};

}  // namespace blush
