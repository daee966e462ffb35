#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace blush {

class Engine;
class Fields;
class Texture2D;

// A procedural texture described as data, "textures/<Name>.json": a size, a fill colour, and
// shapes drawn over it in order, each with a colour and a soft edge. Coordinates are normalised
// over the texture (0, 0 the bottom-left corner, 1, 1 the top-right one), or over its `frame`;
// shapes are measured in texels, so a circle is round on a square texture. Bad values are logged with the file and
// replaced by defaults; a file that is not a recipe gets an error line and a 1x1 magenta texture.
//
// {"width": 512, "height": 512, "fill": [1, 1, 1, 0], "shapes": [
//   {"type": "ellipse", "center": [0.5, 0.5], "radii": [0.3, 0.1], "color": "#C8506E", "edge": 0.01},
//   {"type": "rect", "center": [0.5, 0.2], "size": [0.4, 0.1], "cornerRadius": 0.03, "rotation": 10},
//   {"type": "polygon", "points": [[0.1, 0.1], [0.9, 0.1], [0.5, 0.8]], "erase": true}]}
class TextureRecipe {
public:
    // Limits of what a recipe file gives: width and height at most Texture::kMaxSize (a larger
    // one is logged and the base's size, or 512, stands in), at most kMostShapes shapes (the
    // rest are logged and left out) and kMostPoints points a polygon (a larger one is logged
    // and not drawn).
    static constexpr std::size_t kMostShapes = 256;
    static constexpr std::size_t kMostPoints = 256;

    // One shape drawn over the texture.
    struct Shape {
        // "ellipse" (center, radii), "rect" (center, size, cornerRadius) or "polygon" (points,
        // in order around the outline).
        std::string type;
        Vector2 center{0.5f, 0.5f};
        Vector2 radii{0.25f, 0.25f};
        Vector2 size{0.5f, 0.5f};
        // As a fraction of the frame's shorter side.
        float cornerRadius = 0.0f;
        // Degrees, anticlockwise, about `center`.
        float rotation = 0.0f;
        std::vector<Vector2> points;
        // Drawn over what is there (alpha blended), or, when `erase`, the shape's coverage times
        // the colour's alpha is taken out of the alpha below.
        Color color = Color::White;
        bool erase = false;
        // Width of the soft edge, as a fraction of the texture's shorter side; the edge is
        // always at least one texel wide, so outlines are smooth.
        float edge = 0.0f;

        void Reflect(Fields& fields);
    };

    // Texels; 0 takes the base texture's size, or 512 without a base.
    int width = 0;
    int height = 0;
    Color fill = Color::Clear;
    // Another texture (a recipe or a PNG file) whose texels are the starting point instead of
    // `fill`, resampled to the size.
    std::string base;
    // The rect of the texture (x, y, width, height, normalised) that the shapes' coordinates
    // span: 0..1 of a shape's center, radii, size and points cover this rect, and shapes are
    // clipped to it, so one region of a shared texture layout is drawn in its own coordinates.
    Rect frame{0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<Shape> shapes;
    // When set (alpha of 0 or more), every texel's colour becomes this one at the end, its alpha
    // multiplied by this alpha: a tinted silhouette of what was drawn.
    Color recolor{0.0f, 0.0f, 0.0f, -1.0f};
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;

    void Reflect(Fields& fields);

    // Draws the texture; never null. `file` names the recipe in error lines and `chain` lists
    // the recipes being drawn around this one, so a base that leads back to itself is refused.
    std::unique_ptr<Texture2D> Build(Engine& engine, const std::string& file,
                                     std::vector<std::string>& chain) const;

    // The texture `name`: the recipe "textures/<name>.json" when there is one, otherwise the
    // PNG file "textures/<name>.png" (Texture2D::Load); nullptr, with an error line, when
    // neither exists. A file that is not a recipe gets an error line and a 1x1 magenta texture.
    static std::unique_ptr<Texture2D> Load(Engine& engine, std::string_view name);
    // Makes Load the engine's loader of Texture2D assets.
    static void Install(Engine& engine);

private:
    static std::unique_ptr<Texture2D> LoadNamed(Engine& engine, std::string_view name,
                                                std::vector<std::string>& chain);
};

}  // namespace blush
