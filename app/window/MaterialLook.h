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
// - colour "_Color", texture "_MainTex", emission "_EmissionColor" (rgb, added after lighting).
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

    static MaterialLook Of(const Material& material);
    // The same rules for a shader name and a main colour alone.
    static MaterialLook Of(std::string_view shader, const Color& color);
};

}  // namespace blush
