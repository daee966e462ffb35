#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Renderer;

// A swatch that shows the detected colour: every frame its renderer's material colour becomes
// DetectColorManager's DetectedColor.
class ColorDetecter final : public Component {
public:
    void Update() override;
    // "_rend".
    void Reflect(Fields& fields) override;

private:
    Ref<Renderer> _rend;
    bool _reportedMissing = false;
};

}  // namespace blush
