/*
 * Checks a sprite's rectangle once, in the constructor, and derives the drawing data from it on
 * request. UvRect() divides the texel rectangle by the texture's size, and LocalBounds() divides
 * it by the texels per unit. Load() builds on the engine's texture loading and uses the whole
 * image.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace blush {

Sprite::Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : _texture(texture), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {
    const auto error = [](const std::string& text) { Engine::Current().Log().Error(text); };
    // The negated comparison also catches NaN, which a test for <= 0 would miss. LocalBounds()
    // divides by this value.
    if (!(_pixelsPerUnit > 0.0f) || !std::isfinite(_pixelsPerUnit)) {
        error("A sprite needs a positive number of texels per unit, got " +
              std::to_string(pixelsPerUnit) + "; using 100");
        _pixelsPerUnit = 100.0f;
    }
    if (!texture) {
        error("A sprite was made without a texture");
        _rect = Rect{};
        return;
    }
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    // An edge that is NaN or infinite becomes 0, even for the far side.
    const auto clamp = [](float value, float high) {
        return std::isfinite(value) ? std::clamp(value, 0.0f, high) : 0.0f;
    };
    // Taking the smaller and larger edge first turns a rectangle of negative size the right way
    // round. On a texture 64 texels wide, x = 50 with width 30 runs from 50 to 80 and is clipped
    // to 50..64, a width of 14.
    const Rect clipped = Rect::MinMaxRect(clamp(std::min(rect.XMin(), rect.XMax()), width),
                                          clamp(std::min(rect.YMin(), rect.YMax()), height),
                                          clamp(std::max(rect.XMin(), rect.XMax()), width),
                                          clamp(std::max(rect.YMin(), rect.YMax()), height));
    if (!(clipped == rect)) {
        error("A sprite rect reaches outside its " + std::to_string(texture->Width()) + "x" +
              std::to_string(texture->Height()) + " texture; clipped to it");
        _rect = clipped;
    }
}

std::unique_ptr<Sprite> Sprite::Load(Engine& engine, std::string_view name) {
    Ref<Texture2D> texture = engine.Loaded().Load<Texture2D>(name);
    Texture2D* loaded = texture.Get();
    if (!loaded)
        return nullptr;
    const Rect whole{0.0f, 0.0f, static_cast<float>(loaded->Width()),
                     static_cast<float>(loaded->Height())};
    return std::make_unique<Sprite>(loaded, whole);
}

Rect Sprite::UvRect() const {
    const Texture2D* texture = _texture.Get();
    if (!texture)
        return Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    // On a 64-texel-wide texture, x = 16 and width 32 become 0.25 and 0.5.
    return Rect{_rect.x / width, _rect.y / height, _rect.width / width, _rect.height / height};
}

Bounds Sprite::LocalBounds() const {
    const Vector2 size = _rect.Size() / _pixelsPerUnit;
    // The centre is the distance from the pivot to the middle of the picture. A rectangle of 200 x
    // 100 texels at 100 per unit is 2 x 1 units; with pivot (0, 0) its centre is (1, 0.5). Bounds
    // takes half the size, here (1, 0.5, 0).
    const Vector2 center = Vector2::Scale(Vector2{0.5f, 0.5f} - _pivot, size);
    return Bounds{Vector3{center.x, center.y, 0.0f}, Vector3{size.x * 0.5f, size.y * 0.5f, 0.0f}};
}

}  // namespace blush
