#include "ui/tutorial/PathFtue.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/UsefulFunctions.h"
#include "ui/tapfeedback/TapFeedbackController.h"

namespace blush {

void PathPoint::Reflect(Fields& fields) {
    fields.Field("shouldFingerPress", shouldFingerPress);
    fields.Field("target", target);
    fields.Field("handSpeed", handSpeed);
}

void PathFtue::Awake() {
    _tapFeedbackController = Engine::Current().FindObjectOfType<TapFeedbackController>(true);
    if (!canvas) canvas = gameObject().GetComponentInParent<::blush::Canvas>(true);
    PlaceTargets();
}

void PathFtue::PlaceTargets() {
    for (PathPoint& point : points) {
        if (!point.target) {
            Engine::Current().Log().Error("PathFtue: a point has no target; it stays at the canvas centre", this);
            continue;
        }
        if (const auto* rect = point.target->GetComponent<RectTransform>()) {
            point.targetPos = rect->AnchoredPosition();
        } else if (canvas) {
            point.targetPos = UsefulFunctions::WorldToCanvasPosition(point.target->transform(), *canvas);
        }
    }
}

void PathFtue::Start() {
    if (handT && !points.empty()) handT->SetAnchoredPosition(points.front().targetPos);
}

void PathFtue::OnEnable() {
    if (points.empty() || !handT) {
        Engine::Current().Log().Error("PathFtue: needs a hand and at least one point", this);
        return;
    }
    StartCoroutine(HandRoutine());
}

void PathFtue::OnDisable() {
    TweenManager::Current().Kill(kMoveId);
    ResetHand();
}

void PathFtue::ResetHand() {
    if (!handT) return;
    if (!points.empty()) handT->SetAnchoredPosition(points.front().targetPos);
    handT->transform().SetLocalEulerAngles(Vector3{0.0f, 0.0f, 0.0f});
}

Routine PathFtue::HandRoutine() {
    bool pressed = false;
    for (;;) {
        if (!isLooped) handT->SetAnchoredPosition(points.front().targetPos);
        const auto before = Engine::Current().Clock().FrameCount();
        for (const PathPoint& point : points) {
            co_await MoveTo(point.targetPos, point.handSpeed);
            if (pressed != point.shouldFingerPress) {
                if (point.shouldFingerPress) {
                    co_await Press(kPressSeconds, false);
                } else {
                    co_await Lift(kLiftSeconds);
                }
                pressed = point.shouldFingerPress;
            }
        }
        // A path that takes no time (every point in one place, nothing to press) would spin.
        if (Engine::Current().Clock().FrameCount() == before) co_await NextFrame{};
    }
}

Routine PathFtue::MoveTo(Vector2 target, float speed) {
    if (!handT) co_return;
    const float distance = (handT->AnchoredPosition() - target).Magnitude();
    if (distance <= 0.0f) co_return;
    if (speed <= 0.0f) {
        Engine::Current().Log().Error("PathFtue: a point's handSpeed must be above 0; the hand jumps there", this);
        handT->SetAnchoredPosition(target);
        co_return;
    }
    const float seconds = distance / speed;
    DOAnchorPos(*handT, target, seconds).SetId(kMoveId).SetUpdate(true);
    co_await WaitForSecondsRealtime{seconds};
}

Routine PathFtue::Press(float duration, bool particle) {
    if (!handT) co_return;
    DOLocalRotate(handT->transform(), Vector3{xRotation, yRotation, zRotation}, duration)
        .SetId(kMoveId)
        .SetUpdate(true);
    co_await WaitForSecondsRealtime{std::max(duration - 0.1f, 0.0f)};
    if (particle && _tapFeedbackController) _tapFeedbackController->PlayParticle(handT->transform().Position());
}

Routine PathFtue::Lift(float duration) {
    if (!handT) co_return;
    DOLocalRotate(handT->transform(), Vector3{0.0f, 0.0f, 0.0f}, duration).SetId(kMoveId).SetUpdate(true);
    co_await WaitForSecondsRealtime{duration};
}

void PathFtue::Reflect(Fields& fields) {
    fields.Field("points", points);
    fields.Field("handT", handT);
    fields.Field("isLooped", isLooped);
    fields.Field("xRotation", xRotation);
    fields.Field("yRotation", yRotation);
    fields.Field("zRotation", zRotation);
}

}  // namespace blush
