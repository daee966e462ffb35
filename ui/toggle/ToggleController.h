#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace blush {

class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Routine;
class Sprite;

// A sliding on/off switch: a background image showing the on or the off picture and a knob
// (with a ToggleButton) that slides from one end to the other once a drag begins on it. The
// slide advances the progress t by `speed` per second of game time and flips isOn on the frame
// t passes 1. t is one value shared by every switch of the run, so switches sliding in the same
// frames advance it together and the first to pass 1 resets it for all. The operations are
// meant to be bound to UI events; data-set calls reach them by name.
class ToggleController final : public Component {
public:
    bool isOn = false;
    Ref<Sprite> toggleOnBGImage;
    Ref<Sprite> toggleOffBGImage;
    Ref<Image> toggleBgImage;
    // The whole switch (for its width) and the knob.
    Ref<RectTransform> toggle;
    Ref<RectTransform> handle;
    // Measured by Setup: the knob's width and its local x at the two ends.
    float handleSize = 0.0f;
    float onPosX = 0.0f;
    float offPosX = 0.0f;
    // Not used.
    float handleOffset = 0.0f;
    // Progress per second: a slide lasts 1 / speed seconds (it never ends at 0 or less).
    float speed = 4.0f;
    // When set, Start calls SetupToggle (the scene's way of binding it at start-up).
    bool setupOnStart = false;

    // The shared slide progress t of the current engine run; 0 when no slide runs.
    static float Progress();
    bool IsSwitching() const { return _switching; }

    // Starts the Setup routine.
    void SetupToggle();
    // Waits for the end of the frame (the layout has sizes), measures the knob and the switch,
    // and shows the picture and knob position of the current state.
    Routine Setup();
    // Starts a slide (nothing new while one runs).
    void Switching();
    // One step of the slide away from `toggleStatus`: shows the target picture and moves the
    // knob (SmoothMove).
    void Toggle(bool toggleStatus);
    // Advances t by speed x the frame's game delta, ends the slide when t passed 1, and returns
    // (the x between the two at t clamped to 0..1, 0, 0).
    Vector3 SmoothMove(RectTransform* knob, float startPosX, float endPosX);
    // When t is above 1: ends the slide, resets t to 0 and flips isOn.
    void StopSwitching();
    // As SmoothMove, for a colour between the two.
    Color SmoothColor(const Color& startCol, const Color& endCol);
    // As SmoothMove, setting the alpha of the canvas group on `alphaObj`; returns the group
    // (nullptr when the object has none, and nothing is set).
    CanvasGroup* Transparency(GameObject* alphaObj, float startAlpha, float endAlpha);
    // Does nothing.
    void DoYourStaff() {}

    void Start() override;
    // Toggle(isOn) while a slide runs.
    void Update() override;
    // Fields "isOn", "toggleOnBGImage", "toggleOffBGImage", "toggleBgImage", "toggle",
    // "handle", "handleOffset", "speed", "setupOnStart"; methods "SetupToggle", "Switching",
    // "Toggle" (a bool; without one, the current state), "StopSwitching", "DoYourStaff".
    void Reflect(Fields& fields) override;

private:
    // Advances the shared t by this frame's step and returns it clamped to 0..1.
    float Advance();
    void ShowPicture(bool on);
    // Puts the knob at local (x, y, 0); under a parent rect through its anchored position, so the
    // layout keeps it there.
    void PlaceKnob(const Vector3& localPosition);

    bool _switching = false;
};

}  // namespace blush
