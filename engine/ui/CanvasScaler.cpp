/*
 * Computes the canvas scale from the screen size, falling back to 1 when an input is not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace blush {

float CanvasScaler::ScaleFor(const Vector2& screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    // With reference 800x600 and screen 1600x600 the logs are 1 and 0; a match of 0.5 gives 2^0.5,
    // about 1.41, between the plain ratios 2 and 1.
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Reflect(Fields& fields) {
    fields.Field("uiScaleMode", uiScaleMode);
    fields.Field("scaleFactor", scaleFactor);
    fields.Field("referenceResolution", referenceResolution);
    fields.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace blush
