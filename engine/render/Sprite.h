#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture2D.h"

namespace blush {

class Engine;

// A rectangle of a texture drawn as a flat picture: its texels, the point it is placed by
// (the pivot, 0..1 over the rectangle) and how many texels make one world unit.
class Sprite final : public Asset {
public:
    // The rect (in texels, origin bottom left) is clipped to the texture, a pixelsPerUnit that
    // is not positive becomes 100; both with an error line.
    Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);

    // The whole of "textures/<name>.png", pivot in the centre, 100 texels per unit; nullptr
    // (with the texture's error line) when the texture cannot be loaded.
    static std::unique_ptr<Sprite> Load(Engine& engine, std::string_view name);

    Texture2D* texture() const { return _texture.Get(); }
    // In texels of the texture.
    const Rect& TextureRect() const { return _rect; }
    // The rect in texture coordinates 0..1, for drawing.
    Rect UvRect() const;
    const Vector2& Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // The picture in its own space, world units, with the pivot at the origin (z extent 0).
    Bounds LocalBounds() const;

private:
    Ref<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

}  // namespace blush
