#include "app/window/MaterialLook.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/render/Material.h"

namespace blush {

namespace {

constexpr float kPaintPull = 0.015f;

bool Contains(std::string_view text, std::string_view part) {
    const auto match = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) {
                                       // tolower is undefined for negative characters, hence the
                                       // casts.
                                       return std::tolower(static_cast<unsigned char>(a)) ==
                                              std::tolower(static_cast<unsigned char>(b));
                                   });
    return match != text.end();
}

}  // namespace

MaterialLook MaterialLook::Of(std::string_view shader, const Color& color) {
    MaterialLook look;
    look.color = color;
    const bool flat = Contains(shader, "Sprites/") || Contains(shader, "Particles/") ||
                      Contains(shader, "UI/");
    look.lit = !flat && !Contains(shader, "Unlit");
    look.additive = Contains(shader, "Additive");
    look.transparent = look.additive || flat || color.a < 1.0f ||
                       Contains(shader, "Transparent") || Contains(shader, "Fade");
    look.striped = Contains(shader, "Hint");
    look.paint = Contains(shader, "Paint");
    if (look.paint && !look.transparent)
        look.pullToViewer = kPaintPull;
    return look;
}

MaterialLook MaterialLook::Of(const Material& material) {
    MaterialLook look = Of(material.Shader(), material.color());
    const auto& colors = material.Colors();
    // The game writes a paint's colour into its emission too; drawn, it would wash the colour out.
    if (auto emission = colors.find("_EmissionColor"); !look.paint && emission != colors.end())
        look.emission = emission->second;
    const auto& textures = material.Textures();
    if (auto main = textures.find(Material::kMainTex); main != textures.end()) {
        look.mainTexture = main->second.Get();
        look.missingTexture = look.mainTexture == nullptr;
    }
    return look;
}

}  // namespace blush
