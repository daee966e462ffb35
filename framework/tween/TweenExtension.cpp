/*
 * Builds tweens from the engine's own pieces: some drive one property through SubjectTween, others
 * turn a speed into a duration and pass it to the matching plain move, and one schedules a whole
 * jump as a Sequence. The methods that can refuse their arguments do so before any tween is made,
 * by logging and returning a default-constructed handle. Property start values, distances, and the
 * jump's lean and resting pose are read during the call, so later changes to the object do not
 * alter them. The class keeps no state between calls.
 */
#include "framework/tween/TweenExtension.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/TextForm.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/SubjectTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/VirtualCamera.h"

namespace blush {

bool TweenExtension::CheckSpeed(float speed, const char* operation) {
    // The finite test is needed beside the sign test: infinity passes "above 0" and would give a
    // duration of 0. A speed of 0 would make the callers' division infinite, or NaN when the
    // object is already at its target.
    if (std::isfinite(speed) && speed > 0.0f)
        return true;
    Engine::Current().Log().Error(std::string("TweenExtension.") + operation +
                                  ": speed must be above 0, got " + ToText(speed) + "; no tween");
    return false;
}

Tween TweenExtension::DOBlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float target,
                                         float duration) {
    const Mesh* mesh = renderer.sharedMesh();
    // A renderer without a mesh counts as having 0 blend shapes, so the range test below refuses
    // every index and no separate null branch is needed.
    const int count = mesh ? mesh->BlendShapeCount() : 0;
    if (index < 0 || index >= count) {
        Engine::Current().Log().Error("TweenExtension.DOBlendShapeWeight on \"" + renderer.Name() +
                                          "\": no blend shape " + std::to_string(index) +
                                          " (the mesh has " + std::to_string(count) + "); no tween",
                                      &renderer);
        return {};
    }
    // Captured by value, so the getter answers with the weight at the time of this call, however
    // late it is asked.
    const float start = renderer.GetBlendShapeWeight(index);
    // The setter runs after this method has returned, so it holds a copied pointer, which is good
    // only while the renderer exists.
    SkinnedMeshRenderer* written = &renderer;
    return SubjectTween<float>(
        renderer, [start] { return start; },
        [written, index](float weight) { written->SetBlendShapeWeight(index, weight); }, target,
        duration);
}

Tween TweenExtension::DOAlpha(Graphic& graphic, float alpha, float duration) {
    const float start = graphic.color.a;
    Graphic* written = &graphic;
    return SubjectTween<float>(
        graphic, [start] { return start; },
        [written](float value) {
            // The colour is read afresh at each step. A whole colour captured at the start would
            // undo changes made to r, g or b by other code while the tween runs.
            Color color = written->color;
            color.a = value;
            written->color = color;
        },
        alpha, duration);
}

Tween TweenExtension::DOCameraOffSet(VirtualCamera& camera, const Vector3& endValue,
                                     float duration) {
    FollowStage* stage = camera.GetFollowStage();
    // The stage is both the value's owner and the tween's target, so without one there is nothing
    // to write to.
    if (!stage) {
        Engine::Current().Log().Error("TweenExtension.DOCameraOffSet on \"" + camera.Name() +
                                          "\": the virtual camera has no FollowStage; no tween",
                                      &camera);
        return {};
    }
    const Vector3 start = stage->followOffset;
    return SubjectTween<Vector3>(
        *stage, [start] { return start; },
        [stage](Vector3 offset) { stage->followOffset = offset; }, endValue, duration);
}

Tween TweenExtension::DOMoveBySpeed(Transform& transform, const Vector3& target, float speed,
                                    bool snapping) {
    if (!CheckSpeed(speed, "DOMoveBySpeed"))
        return {};
    // The distance is measured once, in world space: 10 units at speed 4 give 2.5 s. The speed is
    // therefore an average, and an ease other than linear runs faster and slower around it.
    return DOMove(transform, target, Vector3::Distance(target, transform.Position()) / speed,
                  snapping);
}

Tween TweenExtension::DOLocalMoveBySpeed(Transform& transform, const Vector3& target, float speed,
                                         bool snapping) {
    if (!CheckSpeed(speed, "DOLocalMoveBySpeed"))
        return {};
    // Both points are in the parent's space, so the speed counts the parent's units; under a
    // parent scaled by 2 the object covers twice that distance in the world.
    return DOLocalMove(transform, target,
                       Vector3::Distance(target, transform.LocalPosition()) / speed, snapping);
}

Tween TweenExtension::DOMoveXBySpeed(Transform& transform, float target, float speed,
                                     bool snapping) {
    if (!CheckSpeed(speed, "DOMoveXBySpeed"))
        return {};
    // The absolute value keeps the duration positive when the target lies on the lower side: from
    // x = 3 to -1 at speed 2 is 4 / 2 = 2 s.
    return DOMoveX(transform, target, Mathf::Abs(target - transform.Position().x) / speed,
                   snapping);
}

Tween TweenExtension::DOMoveYBySpeed(Transform& transform, float target, float speed,
                                     bool snapping) {
    if (!CheckSpeed(speed, "DOMoveYBySpeed"))
        return {};
    return DOMoveY(transform, target, Mathf::Abs(target - transform.Position().y) / speed,
                   snapping);
}

Tween TweenExtension::DOMoveZBySpeed(Transform& transform, float target, float speed,
                                     bool snapping) {
    if (!CheckSpeed(speed, "DOMoveZBySpeed"))
        return {};
    return DOMoveZ(transform, target, Mathf::Abs(target - transform.Position().z) / speed,
                   snapping);
}

Tween TweenExtension::DOLocalMoveXBySpeed(Transform& transform, float target, float speed,
                                          bool snapping) {
    if (!CheckSpeed(speed, "DOLocalMoveXBySpeed"))
        return {};
    // Measured on the local x, to match the space DOLocalMoveX moves in; the world x would give a
    // wrong duration under a moved, turned or scaled parent.
    return DOLocalMoveX(transform, target, Mathf::Abs(target - transform.LocalPosition().x) / speed,
                        snapping);
}

Tween TweenExtension::DOLocalMoveYBySpeed(Transform& transform, float target, float speed,
                                          bool snapping) {
    if (!CheckSpeed(speed, "DOLocalMoveYBySpeed"))
        return {};
    return DOLocalMoveY(transform, target, Mathf::Abs(target - transform.LocalPosition().y) / speed,
                        snapping);
}

Tween TweenExtension::DOLocalMoveZBySpeed(Transform& transform, float target, float speed,
                                          bool snapping) {
    if (!CheckSpeed(speed, "DOLocalMoveZBySpeed"))
        return {};
    return DOLocalMoveZ(transform, target, Mathf::Abs(target - transform.LocalPosition().z) / speed,
                        snapping);
}

Sequence TweenExtension::DOFancyJump(Transform& transform, const Vector3& endValue, float jumpPower,
                                     float duration, float bumpH, float stretchH) {
    // Both heights are divisors in the square roots below, so zero, negative and non-finite values
    // must be turned away first.
    if (!(std::isfinite(bumpH) && bumpH > 0.0f && std::isfinite(stretchH) && stretchH > 0.0f)) {
        Engine::Current().Log().Error(
            "TweenExtension.DOFancyJump: bumpH and stretchH must be above 0, got " + ToText(bumpH) +
            " and " + ToText(stretchH) + "; no tween");
        return {};
    }
    // The resting pose is saved before any step can change it, because the last steps of the
    // sequence return to it.
    const Vector3 scale = transform.LocalScale();
    const Vector3 angles = transform.LocalEulerAngles();
    // The width factors keep the product of the three scales at 1, so the volume looks constant:
    // bumpH 0.64 gives a = 1.25, and 1.25 * 0.64 * 1.25 = 1. In the same way stretchH 1.5625 gives
    // b = 0.8.
    const float a = Mathf::Sqrt(1.0f / bumpH);
    const float b = Mathf::Sqrt(1.0f / stretchH);
    const Vector3 squash{a, bumpH, a};
    const Vector3 stretch{b, stretchH, b};
    // The cross product is an axis at right angles to both up and the direction of travel, used
    // here as Euler angles. With up (0, 1, 0) and travel along +z it is (1, 0, 0), so the lean is
    // 15 about x. It shrinks as the travel nears the up axis and is zero for a jump straight up.
    const Vector3 lean =
        Vector3::Cross(transform.Up(), (endValue - transform.Position()).Normalized()) * 15.0f;
    const float d = duration;

    Sequence jump = Sequence::Create();
    jump.SetTarget(&transform);
    // Insert takes absolute times, so steps may run side by side. With d = 2: squash 0 to 0.3,
    // stretch and lean 0.3 to 0.6, jump 0.6 to 2.6, scale back 1.1 to 1.4, lean reversed 1.1 to
    // 2.1, stretch 1.6 to 1.9, squash and angles back 2.6 to 2.9. Append then follows the latest
    // end, so the final scale runs 2.9 to 3.2, which is 1.2 + d.
    jump.Insert(0.0f, DOScale(transform, squash, 0.3f).SetEase(Ease::Linear))
        .Insert(0.3f, DOScale(transform, stretch, 0.3f).SetEase(Ease::Linear))
        .Insert(0.3f, DORotate(transform, lean, 0.3f).SetEase(Ease::InCubic))
        .Insert(0.6f, DOJump(transform, endValue, jumpPower, 1, d).SetEase(Ease::Linear))
        .Insert(0.6f + 0.25f * d, DOScale(transform, scale, 0.3f).SetEase(Ease::Linear))
        .Insert(0.6f + 0.25f * d, DORotate(transform, -lean, 0.5f * d).SetEase(Ease::Linear))
        .Insert(0.6f + 0.5f * d, DOScale(transform, stretch, 0.3f).SetEase(Ease::Linear))
        .Insert(0.6f + d, DOScale(transform, squash, 0.3f).SetEase(Ease::Linear))
        .Insert(0.6f + d, DORotate(transform, angles, 0.3f).SetEase(Ease::OutCubic))
        .Append(DOScale(transform, scale, 0.3f).SetEase(Ease::Linear));
    return jump;
}

}  // namespace blush
