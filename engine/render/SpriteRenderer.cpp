/*
 * Takes its box from the sprite and adds the sprite, tint and flips to the fields Renderer
 * reflects.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflection.h"

namespace blush {

Bounds SpriteRenderer::localBounds() const {
    const Sprite* current = _sprite.Get();
    if (!current)
        return Bounds{};
    Bounds box = current->LocalBounds();
    // The pivot is the origin, so mirroring only negates the centre: 1 becomes -1, and the size
    // stays.
    if (_flipX)
        box.center.x = -box.center.x;
    if (_flipY)
        box.center.y = -box.center.y;
    return box;
}

void SpriteRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields.Field("sprite", _sprite);
    fields.Field("color", _color);
    fields.Field("flipX", _flipX);
    fields.Field("flipY", _flipY);
}

}  // namespace blush
