/*
 * Turns a component's reflected settings into one tween and lets other code or named methods drive
 * it. EnsureTween is where that tween is made: Start calls it, and so do Play, Pause, Restart and
 * Complete, so a control used before Start already works on a configured tween. Make picks the
 * shortcut for the animation type, and EnsureTween then applies the settings shared by the types.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

// Logs the missing component with the owner attached and returns null, which Make turns into an
// inert handle.
template <class T>
T* Require(const TweenAnimation& owner, const char* type) {
    T* found = owner.GetComponent<T>();
    if (!found) {
        Engine::Current().Log().Error(std::string("TweenAnimation on \"") + owner.Name() +
                                          "\" needs a " + type +
                                          " for its animation type; it does nothing",
                                      &owner);
    }
    return found;
}

}  // namespace

// The end fields are shared between types: endValue serves as position, scale, Euler angles, punch
// or shake strength, and endFloat as uniform scale, fade or fill target.
Tween TweenAnimation::Make() {
    Transform& own = transform();
    switch (animationType) {
        case TweenAnimationType::Move:
            return DOMove(own, endValue, duration);
        case TweenAnimationType::LocalMove:
            return DOLocalMove(own, endValue, duration);
        case TweenAnimationType::Scale:
            return DOScale(own, endValue, duration);
        case TweenAnimationType::UniformScale:
            return DOScale(own, endFloat, duration);
        case TweenAnimationType::Rotate:
            return DORotate(own, endValue, duration, rotateMode);
        case TweenAnimationType::LocalRotate:
            return DOLocalRotate(own, endValue, duration, rotateMode);
        case TweenAnimationType::AnchorPos:
            if (auto* rect = Require<RectTransform>(*this, "RectTransform")) {
                // An anchored position has two axes, so endValue.z has no effect here.
                return DOAnchorPos(*rect, Vector2{endValue.x, endValue.y}, duration);
            }
            return {};
        case TweenAnimationType::Color:
            if (auto* graphic = Require<Graphic>(*this, "Graphic"))
                return DOColor(*graphic, endColor, duration);
            return {};
        case TweenAnimationType::Fade:
            if (auto* graphic = Require<Graphic>(*this, "Graphic"))
                return DOFade(*graphic, endFloat, duration);
            return {};
        case TweenAnimationType::FillAmount:
            if (auto* image = Require<Image>(*this, "Image"))
                return DOFillAmount(*image, endFloat, duration);
            return {};
        case TweenAnimationType::PunchScale:
            return DOPunchScale(own, endValue, duration);
        case TweenAnimationType::ShakeScale:
            return DOShakeScale(own, duration, endValue);
    }
    // Reached when animationType holds a value that has no case above.
    return {};
}

void TweenAnimation::EnsureTween() {
    if (_made)
        return;
    // Set before Make, so a failed attempt is not repeated at each control call and its error is
    // logged once. It also stays set after a kill, so a killed tween is not made again.
    _made = true;
    _tween = Make();
    if (!_tween)
        return;
    // A curve applies to all types, but the named ease skips punches and shakes: they run on
    // linear time by default, and `ease` would distort the timing of their swings.
    if (useEaseCurve) {
        _tween.SetEase(easeCurve);
    } else if (animationType != TweenAnimationType::PunchScale &&
               animationType != TweenAnimationType::ShakeScale) {
        _tween.SetEase(ease);
    }
    // With isRelative the end value is an offset: a LocalMove from (1, 1, 0) with endValue (0, 2,
    // 0) ends at (1, 3, 0).
    _tween.SetLoops(loops, loopType)
        .SetDelay(delay)
        .SetRelative(isRelative)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill);
    if (!id.empty())
        _tween.SetId(id);
    // A new tween plays from the next frame on, so pausing it in the same call holds it before its
    // first step.
    if (!autoPlay)
        _tween.Pause();
}

void TweenAnimation::Start() {
    EnsureTween();
}

// Stops the tween where it is, without completing it; if none was made, the default handle ignores
// the call.
void TweenAnimation::OnDestroy() {
    _tween.Kill();
}

void TweenAnimation::Play() {
    EnsureTween();
    _tween.Play();
}

void TweenAnimation::Pause() {
    // When this runs before Start, the pause lasts: Start finds _made set and leaves the tween
    // alone.
    EnsureTween();
    _tween.Pause();
}

// With autoKill on, a tween that has completed is gone and its handle inert, so this does nothing;
// replaying needs autoKill off.
void TweenAnimation::Restart() {
    EnsureTween();
    _tween.Restart();
}

void TweenAnimation::Complete() {
    EnsureTween();
    _tween.Complete();
}

void TweenAnimation::Kill() {
    _tween.Kill();
}

void TweenAnimation::Reflect(Fields& fields) {
    fields.Field("animationType", animationType);
    fields.Field("endValue", endValue);
    fields.Field("endColor", endColor);
    fields.Field("endFloat", endFloat);
    fields.Field("duration", duration);
    fields.Field("delay", delay);
    fields.Field("ease", ease);
    fields.Field("useEaseCurve", useEaseCurve);
    fields.Field("easeCurve", easeCurve);
    fields.Field("loops", loops);
    fields.Field("loopType", loopType);
    fields.Field("rotateMode", rotateMode);
    fields.Field("isRelative", isRelative);
    fields.Field("ignoreTimeScale", ignoreTimeScale);
    fields.Field("autoPlay", autoPlay);
    fields.Field("autoKill", autoKill);
    fields.Field("id", id);
    // The callbacks ignore their argument and capture `this`, so they must not be run after the
    // component is gone.
    fields.Method("Play", [this](const MessageArg&) { Play(); });
    fields.Method("Pause", [this](const MessageArg&) { Pause(); });
    fields.Method("Restart", [this](const MessageArg&) { Restart(); });
    fields.Method("Complete", [this](const MessageArg&) { Complete(); });
    fields.Method("Kill", [this](const MessageArg&) { Kill(); });
}

}  // namespace blush
