#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace blush {

// Draws a sprite in the object's xy plane, tinted by a colour and optionally mirrored.
class SpriteRenderer final : public Renderer {
public:
    Sprite* sprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    // Multiplies the sprite's texels (white: as they are).
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Mirrors the picture about its pivot, left to right or top to bottom.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // The sprite's box, mirrored by the flips; an empty box at the origin without a sprite.
    Bounds localBounds() const override;

    // Renderer's fields, "sprite", "color", "flipX", "flipY".
    void Reflect(Fields& fields) override;

private:
    Ref<Sprite> _sprite;
    Color _color = Color::White;
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace blush
