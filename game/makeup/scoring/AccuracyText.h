#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace blush {

class Text;

// Holds the two texts of the scan's percentage display: the percentage and a second text
// coloured with it. ScanController finds it, inactive or not, and places it beside the region
// being scanned.
//
// The display's own rect is its footprint: it must hold the percentage at its largest (the
// scan pulses it up to ScanController::kTextScale + kPulseGrowth).
class AccuracyText final : public Component {
public:
    Ref<Text> text;
    Ref<Text> addText;

    // Moves the display next to `region` (a screen rect, pixels, origin bottom left): centred
    // above it, `_gap` canvas units away, when it fits on the screen there, otherwise below it.
    // Of the sides that fit, one clear of every `keepOut` rect wins (above first); when neither
    // side fits, the display goes on the side with more room, held inside the screen. The
    // display is kept `_gap` from the screen's left and right edges. Needs a parent rect on an
    // overlay canvas; without one it logs an error and stays where it is.
    void PlaceBeside(const Rect& region, const std::vector<Rect>& keepOut);
    // The display's rect on screen (pixels, origin bottom left) at its full size, wherever it
    // was placed last.
    Rect ScreenRect() const;

    // "text", "addText", "_gap".
    void Reflect(Fields& fields) override;

private:
    float _gap = 16.0f;
};

}  // namespace blush
