#include "engine/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"

namespace blush {

namespace {

// Recipes whose bases lead deeper than this are refused as runaway.
constexpr std::size_t kMaxDepth = 16;
// Used for a side that the recipe leaves at 0 or gives out of range when there is no base to take
// it from.
constexpr int kDefaultSize = 512;

std::unique_ptr<Texture2D> Magenta(std::string_view name) {
    auto texture = std::make_unique<Texture2D>(1, 1);
    texture->SetPixel(0, 0, Color::Magenta);
    texture->Apply();
    texture->SetName(std::string(name));
    return texture;
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// A whole texel coordinate held to [low, high]; NaN gives `low`. A shape or frame of huge or
// non-finite size reaches past the texture, and its bounds must not be converted as they are.
int TexelBound(float value, int low, int high) {
    if (!(value > static_cast<float>(low))) return low;
    if (value >= static_cast<float>(high)) return high;
    return static_cast<int>(value);
}

// Distance from p to the segment a-b.
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float lengthSquared = Vector2::Dot(ab, ab);
    // Clamping keeps the nearest point on the segment: for a = (0, 0), b = (10, 0) and p = (13,
    // 4), t goes from 1.3 to 1 and the distance is 5. Two equal points would divide by zero, so a
    // itself is used.
    const float t = lengthSquared > 0.0f ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / lengthSquared) : 0.0f;
    const Vector2 nearest = a + ab * t;
    return Length(p.x - nearest.x, p.y - nearest.y);
}

// A shape in texel space, ready to answer signed distances (negative inside).
class TexelShape {
public:
    // `frame` is the rect of the width x height texture (normalised) that the shape's
    // coordinates span.
    TexelShape(const TextureRecipe::Shape& shape, int width, int height, const Rect& frame, const std::string& file,
               Engine& engine) {
        const float w = static_cast<float>(width) * frame.width, h = static_cast<float>(height) * frame.height;
        const Vector2 origin{frame.x * static_cast<float>(width), frame.y * static_cast<float>(height)};
        _center = origin + Vector2{shape.center.x * w, shape.center.y * h};
        const float radians = shape.rotation * Mathf::kDeg2Rad;
        _cos = std::cos(radians);
        _sin = std::sin(radians);
        _edge = std::max(1.0f, shape.edge * static_cast<float>(std::min(width, height)));
        if (shape.type == "ellipse") {
            _kind = Kind::Ellipse;
            _half = Vector2{std::fabs(shape.radii.x) * w, std::fabs(shape.radii.y) * h};
        } else if (shape.type == "rect") {
            _kind = Kind::Rect;
            _half = Vector2{std::fabs(shape.size.x) * w * 0.5f, std::fabs(shape.size.y) * h * 0.5f};
            _corner = std::clamp(shape.cornerRadius * std::min(w, h), 0.0f, std::min(_half.x, _half.y));
        } else if (shape.type == "polygon") {
            _kind = Kind::Polygon;
            // Every texel of the shape's box measures its distance to every edge.
            if (shape.points.size() > TextureRecipe::kMostPoints) {
                engine.Log().Error(file + ": a polygon has " + std::to_string(shape.points.size()) +
                                   " points, past the limit of " + std::to_string(TextureRecipe::kMostPoints) +
                                   "; it is not drawn");
                _kind = Kind::None;
                return;
            }
            for (const Vector2& point : shape.points) _points.push_back(Local(origin + Vector2{point.x * w, point.y * h}));
            if (_points.size() < 3) {
                engine.Log().Error(file + ": a polygon needs at least 3 points, got " + std::to_string(_points.size()) +
                                   "; it is not drawn");
                _kind = Kind::None;
            }
        } else {
            engine.Log().Error(file + ": unknown shape type \"" + shape.type +
                               "\" (expected ellipse, rect or polygon); it is not drawn");
        }
    }

    bool Drawn() const { return _kind != Kind::None; }

    // The texel box the shape and its edge can touch: x0, y0, x1, y1 (inclusive), clipped to
    // the frame.
    void Box(int width, int height, const Rect& frame, int box[4]) const {
        float reach = _edge;
        if (_kind == Kind::Polygon) {
            for (const Vector2& p : _points) reach = std::max(reach, Length(p.x, p.y) + _edge);
        } else {
            reach += Length(_half.x, _half.y);
        }
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        // Texels whose centres lie inside the frame.
        const int left = TexelBound(std::ceil(frame.x * w - 0.5f), -1, width);
        const int bottom = TexelBound(std::ceil(frame.y * h - 0.5f), -1, height);
        const int right = TexelBound(std::ceil((frame.x + frame.width) * w - 0.5f), 0, width + 1) - 1;
        const int top = TexelBound(std::ceil((frame.y + frame.height) * h - 0.5f), 0, height + 1) - 1;
        box[0] = std::max({0, left, TexelBound(std::floor(_center.x - reach), -1, width)});
        box[1] = std::max({0, bottom, TexelBound(std::floor(_center.y - reach), -1, height)});
        box[2] = std::min({width - 1, right, TexelBound(std::ceil(_center.x + reach), -1, width)});
        box[3] = std::min({height - 1, top, TexelBound(std::ceil(_center.y + reach), -1, height)});
    }

    // How much of the texel centred at (x, y) the shape covers, 0..1, over its soft edge.
    float Coverage(float x, float y) const {
        const float distance = SignedDistance(Local(Vector2{x, y}));
        // The outline itself counts as half covered, and the ramp runs half an edge to each side.
        // With an edge of 4, a distance of 1 gives 0.25 and a distance of 2 gives 0. An infinite
        // distance also gives 0.
        return Mathf::Clamp01(0.5f - distance / _edge);
    }

private:
    enum class Kind { None, Ellipse, Rect, Polygon };

    // Into the shape's own frame: centred and turned back by its rotation.
    Vector2 Local(const Vector2& texel) const {
        const Vector2 d = texel - _center;
        // This is the rotation by the negative angle. At 90 degrees, the offset (0, 5) becomes (5,
        // 0).
        return Vector2{d.x * _cos + d.y * _sin, -d.x * _sin + d.y * _cos};
    }

    // Takes p in the frame of Local(), in texels. Infinity means that nothing is covered.
    float SignedDistance(const Vector2& p) const {
        switch (_kind) {
            case Kind::Ellipse: {
                // A flat ellipse would divide by zero below, so it covers nothing.
                if (_half.x <= 0.0f || _half.y <= 0.0f) return std::numeric_limits<float>::infinity();
                // First-order distance to the outline: the implicit value over its gradient.
                const float k0 = Length(p.x / _half.x, p.y / _half.y);
                // For half sides (4, 2) and p = (6, 0), k0 is 1.5 and k1 is 0.375, which gives a
                // distance of 2. At the very centre k1 is 0, so the shorter half side is used
                // instead.
                const float k1 = Length(p.x / (_half.x * _half.x), p.y / (_half.y * _half.y));
                return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(_half.x, _half.y);
            }
            case Kind::Rect: {
                // Measures against the rect shrunk by the corner radius, which is taken off again
                // at the end to round the corners. For half sides (10, 5), radius 2 and p = (13,
                // 0), qx is 5 and qy is -3, so the result is 5 - 2 = 3. Inside, both are negative
                // and the larger one, the nearest side, counts.
                const float qx = std::fabs(p.x) - _half.x + _corner, qy = std::fabs(p.y) - _half.y + _corner;
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - _corner;
            }
            case Kind::Polygon: {
                float nearest = std::numeric_limits<float>::infinity();
                bool inside = false;
                // j trails i and starts at the last point, so the edge that closes the outline is
                // included.
                for (std::size_t i = 0, j = _points.size() - 1; i < _points.size(); j = i++) {
                    const Vector2& a = _points[i];
                    const Vector2& b = _points[j];
                    nearest = std::min(nearest, SegmentDistance(p, a, b));
                    // Each edge crossed to the right of p flips the answer, so an area enclosed
                    // twice counts as outside. The first test passes only when the ends differ in
                    // height, which keeps the division from being by zero.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                        inside = !inside;
                    }
                }
                return inside ? -nearest : nearest;
            }
            case Kind::None:
                break;
        }
        return std::numeric_limits<float>::infinity();
    }

    Kind _kind = Kind::None;
    Vector2 _center;
    // Half width and half height in texels, used by ellipses and rects only.
    Vector2 _half;
    float _corner = 0.0f;
    float _cos = 1.0f;
    float _sin = 0.0f;
    float _edge = 1.0f;
    // Polygon corners as Local() returns them, so they compare directly with the points given to
    // SignedDistance.
    std::vector<Vector2> _points;
};

// Draws one shape into the texels; only the texels it covers are converted to floats and back.
void Draw(const TexelShape& shape, const TextureRecipe::Shape& style, int width, int height, const Rect& frame,
          std::vector<Color32>& texels) {
    int box[4];
    shape.Box(width, height, frame, box);
    const float opacity = Mathf::Clamp01(style.color.a);
    for (int y = box[1]; y <= box[3]; ++y) {
        for (int x = box[0]; x <= box[2]; ++x) {
            const float coverage = shape.Coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * opacity;
            // Besides saving work, this keeps alpha above zero for the division in mix.
            if (coverage <= 0.0f) continue;
            Color32& stored = texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            Color texel = stored.ToColor();
            // Erasing lowers alpha and leaves the colour. The shape's own alpha sets the strength:
            // at 0.5, a fully covered texel loses half of its alpha.
            if (style.erase) {
                texel.a *= 1.0f - coverage;
            } else {
                // Straight (not premultiplied) alpha: the shape over the texel.
                const float below = texel.a * (1.0f - coverage);
                const float alpha = coverage + below;
                // With coverage 0.5 over a texel of alpha 0.5, below is 0.25 and alpha 0.75, so a
                // channel of 1 over 0 becomes 0.5 / 0.75, about 0.67.
                const auto mix = [&](float over, float under) { return (over * coverage + under * below) / alpha; };
                texel = Color{mix(style.color.r, texel.r), mix(style.color.g, texel.g), mix(style.color.b, texel.b), alpha};
            }
            stored = texel.ToColor32();
        }
    }
}

}  // namespace

// The strings are the keys looked up in recipe files, so changing one breaks the recipes that use
// it.
void TextureRecipe::Shape::Reflect(Fields& fields) {
    fields.Field("type", type);
    fields.Field("center", center);
    fields.Field("radii", radii);
    fields.Field("size", size);
    fields.Field("cornerRadius", cornerRadius);
    fields.Field("rotation", rotation);
    fields.Field("points", points);
    fields.Field("color", color);
    fields.Field("erase", erase);
    fields.Field("edge", edge);
}

void TextureRecipe::Reflect(Fields& fields) {
    // Checked when drawn: past Texture::kMaxSize the base's size (or 512) stands in.
    fields.Field("width", width);
    fields.Field("height", height);
    fields.Field("fill", fill);
    fields.Field("base", base);
    fields.Field("frame", frame);
    fields.Field("shapes", shapes);
    fields.Field("recolor", recolor);
    fields.Field("filter", filter);
    fields.Field("wrap", wrap);
}

std::unique_ptr<Texture2D> TextureRecipe::Build(Engine& engine, const std::string& file,
                                                std::vector<std::string>& chain) const {
    std::unique_ptr<Texture2D> start;
    if (!base.empty()) {
        start = LoadNamed(engine, base, chain);
        if (!start) engine.Log().Error(file + ": base: no texture named \"" + base + "\"; the fill is used instead");
    }
    const auto checkedSize = [&](int value, int fromBase, const char* what) {
        if (value == 0) return fromBase;
        if (value >= 1 && value <= Texture::kMaxSize) return value;
        engine.Log().Error(file + ": " + what + " must be 1 to " + std::to_string(Texture::kMaxSize) + ", got " +
                           std::to_string(value) + "; " + std::to_string(fromBase) + " is used");
        return fromBase;
    };
    const int w = checkedSize(width, start ? start->Width() : kDefaultSize, "width");
    const int h = checkedSize(height, start ? start->Height() : kDefaultSize, "height");

    std::vector<Color32> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill.ToColor32());
    if (start && start->Width() == w && start->Height() == h) {
        texels = start->PixelData();
    } else if (start) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                    start->Sample((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(h))
                        .ToColor32();
            }
        }
    }
    if (shapes.size() > kMostShapes) {
        engine.Log().Error(file + ": shapes: " + std::to_string(shapes.size()) + " shapes, past the limit of " +
                           std::to_string(kMostShapes) + "; the first " + std::to_string(kMostShapes) + " are drawn");
    }
    for (std::size_t i = 0; i < shapes.size() && i < kMostShapes; ++i) {
        const Shape& shape = shapes[i];
        const TexelShape texelShape(shape, w, h, frame, file, engine);
        if (texelShape.Drawn()) Draw(texelShape, shape, w, h, frame, texels);
    }
    if (recolor.a >= 0.0f) {
        const Color32 tint = Color{recolor.r, recolor.g, recolor.b, 1.0f}.ToColor32();
        const float alpha = Mathf::Clamp01(recolor.a);
        for (Color32& texel : texels) {
            texel = Color32{tint.r, tint.g, tint.b, static_cast<std::uint8_t>(std::lround(static_cast<float>(texel.a) * alpha))};
        }
    }

    auto texture = std::make_unique<Texture2D>(w, h);
    texture->SetPixels32(texels);
    texture->SetFilter(filter);
    texture->SetWrapMode(wrap);
    texture->Apply();
    return texture;
}

std::unique_ptr<Texture2D> TextureRecipe::LoadNamed(Engine& engine, std::string_view name,
                                                    std::vector<std::string>& chain) {
    if (!Assets::IsValidName(name)) {
        engine.Log().Error("Refused the texture name \"" + std::string(name) + "\"");
        return nullptr;
    }
    // A recipe wins over a PNG of the same name. This path may return nullptr, unlike the recipe
    // branches below.
    if (!engine.AssetFiles().Exists("textures", name, ".json")) return Texture2D::Load(engine, name);

    std::unique_ptr<Texture2D> texture;
    const std::string file = "textures/" + std::string(name) + ".json";
    // The chain holds the recipes now being built. If A has base B and B has base A, the second A
    // is found in the chain and only that inner one becomes magenta; B and the outer A are still
    // built on top of it.
    if (std::find(chain.begin(), chain.end(), name) != chain.end() || chain.size() >= kMaxDepth) {
        engine.Log().Error(file + ": the recipe's base leads back to itself; a magenta texel stands in");
        texture = Magenta(name);
    } else if (const auto tree = engine.AssetFiles().LoadJson("textures", name); !tree) {
        texture = Magenta(name);  // the file's own error line says why
    } else if (!tree->Root().IsObject()) {
        engine.Log().Error(tree->File() +
                           ": expected a texture recipe: {\"width\": ..., \"fill\": ..., \"shapes\": [...]}; "
                           "a magenta texel stands in");
        texture = Magenta(name);
    } else {
        TextureRecipe recipe;
        JsonReadFields reader(tree->Root(),
                              JsonReadContext{&engine.Log(), tree->File(), std::string(name), "TextureRecipe", {}});
        recipe.Reflect(reader);
        // The name is on the chain only while its recipe is being built, so the push must come
        // before Build and the pop after it.
        chain.emplace_back(name);
        texture = recipe.Build(engine, tree->File(), chain);
        chain.pop_back();
    }
    texture->SetName(std::string(name));
    return texture;
}

std::unique_ptr<Texture2D> TextureRecipe::Load(Engine& engine, std::string_view name) {
    // Every load starts with an empty chain, so separate loads of the same name do not look like a
    // loop.
    std::vector<std::string> chain;
    return LoadNamed(engine, name, chain);
}

// Makes loads of Texture2D by name go through recipes first. The loader keeps a reference to the
// engine, so it must not be called after the engine is gone.
void TextureRecipe::Install(Engine& engine) {
    // Loaders run inside the engine's calls, so they reach it by reference.
    engine.Loaded().RegisterLoader(typeid(Texture2D), [&engine](std::string_view name) -> std::unique_ptr<Asset> {
        return Load(engine, name);
    });
}

}  // namespace blush
