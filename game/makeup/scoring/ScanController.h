#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Gradient.h"

namespace blush {

class GameObject;
class Text;

// The scan after a confirm. On StartScan the scanner bar (this object's first child) appears and
// sweeps 1 unit to the left of its local x over 2.5 s while the percentage display pops up and
// counts from 0 to ConfirmColor's AverageAccuracy over 2 s, both texts coloured by the gradient
// at count / 100. When the sweep completes the bar goes back and hides, the display hides and
// EndScan is raised.
//
// The display pops up beside the scanned region, never on it (AccuracyText::PlaceBeside with
// the region's footprint through the main camera), clear of the HUD (HudDock's items) and of
// the colour pots where the screen allows.
class ScanController final : public Component {
public:
    static constexpr float kPopDuration = 0.5f;
    static constexpr float kTextScale = 2.5f;
    static constexpr float kPulseDuration = 0.2f;
    static constexpr float kPulseGrowth = 0.5f;
    static constexpr int kPulseLoops = 4;
    static constexpr float kCountDuration = 2.0f;
    static constexpr float kSweepDuration = 2.5f;
    static constexpr float kSweepDistance = 1.0f;

    // The percentage shown last (0 before the first scan).
    int Count() const { return _count; }

    void Start() override;
    // "_accuracyGradient".
    void Reflect(Fields& fields) override;

private:
    void Scan();
    void PlaceDisplay();
    void ShowCount();
    Routine ScanEnd();
    Routine WaitThenEnd();

    Gradient _accuracyGradient;
    Ref<Text> _text;
    Ref<Text> _addText;
    Ref<GameObject> _textObject;
    Ref<GameObject> _model;
    int _count = 0;
};

}  // namespace blush
