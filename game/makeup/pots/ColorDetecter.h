#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Graphic;
class Renderer;

// A swatch that shows the detected colour: every frame its renderer's material colour, or its
// UI graphic's colour, becomes DetectColorManager's DetectedColor (alpha included, so the
// swatch is empty until the first pick). A swatch names one of the two; with both, both show it.
class ColorDetecter final : public Component {
public:
    void Update() override;
    // "_rend" (a renderer), "_graphic" (a UI graphic).
    void Reflect(Fields& fields) override;

private:
    Ref<Renderer> _rend;
    Ref<Graphic> _graphic;
    bool _reportedMissing = false;
};

}  // namespace blush
