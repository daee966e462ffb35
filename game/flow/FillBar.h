#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "framework/events/CallbackList.h"

namespace blush {

class Image;

// An animated progress bar: a filled image whose fill amount follows a value between 0 and
// maxValue, eased by a curve, with its four corner colours set on the bar's material.
class FillBar final : public Component {
public:
    // Raised when an animation to a full bar ends.
    CallbackList<> OnComplete;

    Ref<Image> fillImage;
    float startFillAmount = 0.0f;
    float endFillAmount = 1.0f;
    Color startColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color endColor{0.0f, 1.0f, 0.0f, 1.0f};
    AnimationCurve animationCurve;
    float maxValue = 1.0f;
    float currentAmount = 0.0f;

    // Starts the bar empty for a maximum of `maxFill`, filling leftwards when reversed.
    void SetupFillBar(float maxFill, bool isReverse);
    // Adds `value` to the bar's value and animates to it over `time` seconds.
    void ChangeFillBar(float value, float time);
    // Sets the bar's value and animates to it over `time` seconds.
    void SetFillBar(float value, float time);

    void Awake() override;
    void Reflect(Fields& fields) override;

private:
    void AnimateTo(float value, float time);
};

}  // namespace blush
