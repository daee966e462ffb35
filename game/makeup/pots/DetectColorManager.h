#pragma once

#include "engine/math/Color.h"
#include "framework/Singleton.h"

namespace blush {

// The detected colour: the colour last put on the face (or last picked), shown by the swatch,
// the paint brush and the paint puffs.
class DetectColorManager final : public Singleton<DetectColorManager> {
public:
    // How far the detection ray reaches, in world units.
    static constexpr float kRayLength = 100.0f;

    const Color& DetectedColor() const { return _detectedColor; }
    void SetDetectedColor(const Color& color) { _detectedColor = color; }

    // One detection ray at the pointer: while the primary button is held, a hit splash's colour
    // becomes the detected colour.
    void DetectColor();

    void Start() override;
    void Reflect(Fields& fields) override;

private:
    int _mask = ~0;
    Color _detectedColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace blush
