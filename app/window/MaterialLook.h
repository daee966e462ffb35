#pragma once

#include <string_view>

#include "engine/math/Color.h"

namespace blush {

class Material;
class Texture;

// How the window draws a material, read from its shader name and properties:
// - lit (one directional light, ambient and a little rim) unless the shader name contains
//   "Unlit", "UI/", "Sprites/" or "Particles/";
// - blended when "_Color"'s alpha is below 1 or the shader name contains "Transparent", "Fade",
//   "Sprites/", "Particles/" or "UI/"; additive when it contains "Additive";
// - colour "_Color", texture "_MainTex", emission "_EmissionColor" (rgb, added after lighting),
//   except for paint ("Paint" in the shader name, but not a "Transparent" paint layer): paint
//   shows its own colour lit like the skin it lies on, whatever its emission says, and is drawn
//   1.5% of its distance nearer the eye along the line of sight (the same pixels), so a flat
//   blob laid across a curved face shows whole over the skin and the paint layers beneath it;
// - a hint ("Hint" in the shader name) draws its colour in diagonal stripes, bands of the colour
//   between pale bands of the same hue, so that no paint can look like it.
// Names are matched without regard to case.
struct MaterialLook {
    Color color = Color::White;
    Color emission = Color::Clear;
    const Texture* mainTexture = nullptr;
    // The material names a main texture that no longer exists (drawn magenta).
    bool missingTexture = false;
    bool lit = true;
    bool transparent = false;
    bool additive = false;
    bool striped = false;
    // A paint (its emission is not drawn: the game writes the paint's colour there too).
    bool paint = false;
    // The share of its distance to a perspective eye by which the surface is drawn nearer it.
    float pullToViewer = 0.0f;

    static MaterialLook Of(const Material& material);
    // The same rules for a shader name and a main colour alone.
    static MaterialLook Of(std::string_view shader, const Color& color);
};

}  // namespace blush
