/*
 * Shows an amount as the fill of an image, moved by a tween. SetupFillBar sets the direction and
 * the maximum; then SetFillBar replaces the running amount or ChangeFillBar adds to it, and
 * AnimateTo turns the result into a fill. OnComplete is raised when a tween towards a full amount
 * completes.
 */
#include "game/flow/FillBar.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace blush {

void FillBar::Awake() {
    if (!fillImage) return;
    fillImage->SetFillAmount(startFillAmount);
    Material& material = fillImage->InstanceMaterial();
    // Both left corners take the start colour and both right ones the end colour, which gives a
    // horizontal gradient.
    material.SetColor("_TopLeftColor", startColor);
    material.SetColor("_BottomLeftColor", startColor);
    material.SetColor("_TopRightColor", endColor);
    material.SetColor("_BottomRightColor", endColor);
}

void FillBar::SetupFillBar(float maxFill, bool isReverse) {
    startFillAmount = isReverse ? 1.0f : 0.0f;
    endFillAmount = isReverse ? 0.0f : 1.0f;
    maxValue = maxFill;
    fillImage->SetFillAmount(startFillAmount);
    currentAmount = 0.0f;
}

void FillBar::ChangeFillBar(float value, float time) {
    // The sum is not clamped: with a maximum of 10, an amount of 12 changed by -1 is 11 and still
    // shows as full.
    currentAmount += value;
    AnimateTo(currentAmount, time);
}

void FillBar::SetFillBar(float value, float time) {
    currentAmount = value;
    AnimateTo(currentAmount, time);
}

void FillBar::AnimateTo(float value, float time) {
    // A maximum of 0 would divide by zero, so nothing is animated, though the callers have already
    // stored the new amount.
    if (maxValue == 0.0f) return;
    const float t = value / maxValue;
    Image& image = *fillImage;
    // The running tween is finished first so that two tweens do not drive the same fill.
    TweenManager::Current().Complete(image, false);
    // On a reversed bar, 3 of 10 gives t = 0.3 and a fill of 0.7.
    const float end = Mathf::Lerp(startFillAmount, endFillAmount, std::clamp(t, 0.0f, 1.0f));
    Ref<FillBar> self(this);
    DOFillAmount(image, end, time).SetEase(animationCurve).OnComplete([self, t] {
        // The bar may be gone when the tween ends, so the captured reference is tested before use.
        if (t >= 1.0f && self && self->OnComplete.HasSubscribers()) self->OnComplete.Invoke();
    });
}

void FillBar::Reflect(Fields& fields) {
    fields.Field("fillImage", fillImage);
    fields.Field("startFillAmount", startFillAmount);
    fields.Field("endFillAmount", endFillAmount);
    fields.Field("startColor", startColor);
    fields.Field("endColor", endColor);
    fields.Field("animationCurve", animationCurve);
    fields.Field("maxValue", maxValue);
    fields.Field("currentAmount", currentAmount);
}

}  // namespace blush
