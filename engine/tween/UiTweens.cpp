/*
 * Builds UI tweens along two paths. Moves of a RectTransform take a core from the current
 * TweenManager, emplace a driver in it and launch it; colour, alpha and fill amount go through
 * SubjectTween with a getter and a setter. On both paths the element is also handed over as the
 * tween's subject, because the drivers and lambdas hold plain pointers to it that must not be used
 * once it is destroyed.
 */
#include "engine/tween/UiTweens.h"

#include <utility>

#include "engine/tween/SubjectTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace blush {

namespace {

Tween Anchored(RectTransform& rect, std::uint8_t axes, const Vector2& endValue, float duration,
               bool snapping) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&rect);
    core.snapping = snapping;
    auto& driver = core.driver.emplace<TransformDriver>();
    driver.rect = &rect;
    driver.property = TransformProperty::AnchoredPosition;
    driver.axes = axes;
    driver.endValue = Vector3{endValue.x, endValue.y, 0.0f};
    // Launch comes last, when the subject, snapping and driver are all filled in.
    return manager.Launch(core);
}

}  // namespace

Tween DOAnchorPos(RectTransform& rect, const Vector2& endValue, float duration, bool snapping) {
    return Anchored(rect, TransformDriver::kX | TransformDriver::kY, endValue, duration, snapping);
}

Tween DOAnchorPosX(RectTransform& rect, float endValue, float duration, bool snapping) {
    // The 0 for y is only a filler, since the mask names kX alone; DOAnchorPosY does the reverse.
    return Anchored(rect, TransformDriver::kX, Vector2{endValue, 0.0f}, duration, snapping);
}

Tween DOAnchorPosY(RectTransform& rect, float endValue, float duration, bool snapping) {
    return Anchored(rect, TransformDriver::kY, Vector2{0.0f, endValue}, duration, snapping);
}

Tween DOJumpAnchorPos(RectTransform& rect, const Vector2& endValue, float jumpPower, int numJumps,
                      float duration, bool snapping) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&rect);
    core.snapping = snapping;
    auto& driver = core.driver.emplace<JumpDriver>();
    driver.rect = &rect;
    driver.space = JumpSpace::Anchored;
    driver.endValue = Vector3{endValue.x, endValue.y, 0.0f};
    driver.power = jumpPower;
    // At least one hop: a numJumps of 0 or -2 becomes 1.
    driver.count = numJumps < 1 ? 1 : numJumps;
    return manager.Launch(core);
}

Tween DOColor(Graphic& graphic, const Color& endValue, float duration) {
    // The lambdas copy this pointer because they run on later steps, after this call has returned.
    Graphic* g = &graphic;
    return SubjectTween<Color>(
        graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, endValue, duration);
}

Tween DOFade(Graphic& graphic, float endValue, float duration) {
    Graphic* g = &graphic;
    return SubjectTween<float>(
        graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endValue, duration);
}

Tween DOFillAmount(Image& image, float endValue, float duration) {
    Image* i = &image;
    return SubjectTween<float>(
        image, [i] { return i->FillAmount(); }, [i](float amount) { i->SetFillAmount(amount); },
        endValue, duration);
}

}  // namespace blush
