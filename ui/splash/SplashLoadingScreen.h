#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace blush {

class RawImage;
class Routine;
class Text;

// The first scene's splash: the game's icon with a shine sweeping across it (the float
// "_Progression" of the icon's own material), the product name, and a caption whose frames
// ("LOADING.", "LOADING..", "LOADING...", "LOADING") change every 0.5 s. Both animations start
// when the component is created and run until its scene is unloaded.
class SplashLoadingScreen final : public Component {
public:
    static constexpr const char* kProgression = "_Progression";
    // Seconds each caption frame shows, and the pause before each sweep.
    static constexpr double kCaptionSeconds = 0.5;
    static constexpr float kSweepDelay = 0.5f;

    Ref<RawImage> gameIconAnimation;
    Ref<Text> productNameText;
    Ref<Text> loadingText;
    std::vector<std::string> loadingTextArray{"LOADING.", "LOADING..", "LOADING...", "LOADING"};
    int currentIndex = 0;
    // Seconds of each sweep.
    float duration = 1.0f;
    // The easing of each sweep over its normalised time.
    AnimationCurve animationCurve;

    // Authoring: shows the game configuration's icon and its product name in upper case. A
    // missing configuration (logged by the loader) or a missing icon or text changes nothing.
    void Setup();

    // Shows the first caption frame and starts the caption and icon routines; a missing text,
    // icon or caption list is logged once and its routine does not run.
    void Awake() override;
    // "gameIconAnimation", "productNameText", "loadingText", "loadingTextArray",
    // "currentIndex", "duration", "animationCurve"; method "Setup".
    void Reflect(Fields& fields) override;

private:
    Routine CaptionRoutine();
    Routine IconRoutine();
    // One sweep: the value is `from` at once, then after the delay it moves to `to`.
    Routine Sweep(float from, float to);
    void SetProgression(float value);

    float _progression = 1.0f;
};

}  // namespace blush
