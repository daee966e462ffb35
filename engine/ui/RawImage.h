#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace blush {

// A texture (a render texture too) drawn over the rect, showing the part of it in uvRect.
class RawImage final : public Graphic {
public:
    Ref<Texture> texture;
    // The part of the texture shown, in texture coordinates (0..1, origin bottom left).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // The Graphic fields and "texture", "uvRect".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
