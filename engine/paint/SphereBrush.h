#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/paint/PaintBlendMode.h"

namespace blush {

class Texture;

// A round brush: a sphere of `radius` world units that paints every registered, enabled
// PaintableTexture whose mesh it reaches, blending by its blend mode. Where it paints comes from
// the caller (Paint) or from a PointerPainter that feeds it the pointer's hits.
class SphereBrush final : public Component {
public:
    static constexpr float kDefaultRadius = 0.1f;

    float Radius() const { return _radius; }
    // World units; a radius that is not above 0 (or not finite) is logged and ignored.
    void SetRadius(float radius);

    const PaintBlendMode& BlendMode() const { return _blendMode; }
    void SetBlendMode(const PaintBlendMode& mode);
    // Change one parameter of the blend mode, keeping the others.
    void SetBlendColor(const Color& color) { _blendMode.color = color; }
    void SetBlendTexture(Texture* texture) { _blendMode.texture = texture; }
    void SetBlendOpacity(float opacity);

    // One stamp centred on a world point: one paint command in every enabled paintable texture
    // the sphere reaches. Returns how many commands were added. Paints whether or not this
    // component is switched on (feeders skip brushes that are off).
    int Paint(const Vector3& worldPoint);

    // "radius", "blendMode" ({"color", "texture", "opacity"}).
    void Reflect(Fields& fields) override;

private:
    float _radius = kDefaultRadius;
    PaintBlendMode _blendMode;
};

}  // namespace blush
