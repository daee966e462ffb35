#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"

namespace blush {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<ScaleMode> {
    static constexpr EnumName kNames[] = {{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}};
};

// Sets the scale factor of the root canvas on its object whenever the canvas is placed: a
// constant, or the one that maps a reference resolution onto the screen, matching its width
// (matchWidthOrHeight 0), its height (1) or a blend in between (on a log scale, so that
// halving one side and doubling the other cancel out at 0.5).
class CanvasScaler final : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    // The canvas scale factor for a screen of that many pixels.
    float ScaleFor(const Vector2& screenSize) const;

    // "uiScaleMode", "scaleFactor", "referenceResolution", "matchWidthOrHeight".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
