#pragma once

#include "engine/core/Component.h"

namespace blush {

// A debug panel that ends the level being played: its buttons call the reflected methods
// "Succeed" and "Fail". Win ends the make-up as a passed last scan does (EndGameStart, the camera
// to the final station; the customer's walk-out then raises EndGameEnd); Fail raises FailGame.
// Either works only while the make-up runs (from StartMakeUp until the level's end starts);
// outside it the tap is logged and ignored. The panel hides itself unless the debug controls are
// on (GameSettings::DebugControlsOn).
class DebugLevelPanel final : public Component {
public:
    void Succeed();
    void Fail();
    // Whether the make-up of the level runs, so that a button can end it.
    bool Playing() const { return _playing; }

    void Awake() override;
    void Start() override;
    void Reflect(Fields& fields) override;

private:
    bool Usable(const char* button) const;

    bool _playing = false;
};

}  // namespace blush
