#pragma once

#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"

namespace blush {

// Simple: the sprite stretched over the rect; Filled: only the fill amount of it is drawn.
enum class ImageType { Simple, Filled };
// How a filled image grows: from one side across (horizontal, vertical) or around its centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr EnumName kNames[] = {{0, "Simple"}, {1, "Filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr EnumName kNames[] = {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial360"}};
};

// A sprite (or plain colour when it has none) drawn over the rect.
class Image final : public Graphic, public LayoutSource {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where filling starts. Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial:
    // 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    // Radial fill direction.
    bool fillClockwise = true;
    // Draw the sprite at its own aspect ratio, as large as fits, centred in the rect.
    bool preserveAspect = false;

    // 0..1.
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1 (NaN gives 0).
    void SetFillAmount(float amount);

    // The rect the sprite is drawn into, in local space.
    Rect DrawRect() const;
    // The drawn area as a triangle fan around its first point (local space, counter-clockwise;
    // every edge is seen from that point): the draw rect's corners when simple, the filled part
    // when filled (empty at fill 0). Texture coordinates follow from a point's place in DrawRect.
    std::vector<Vector2> FilledPolygon() const;

    // Resizes the rect to the sprite's size in texels.
    void SetNativeSize();

    // The sprite's size in texels (0 without a sprite).
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // The Graphic fields and "sprite", "type", "fillMethod", "fillAmount", "fillOrigin",
    // "fillClockwise", "preserveAspect".
    void Reflect(Fields& fields) override;

private:
    float _fillAmount = 1.0f;
};

}  // namespace blush
