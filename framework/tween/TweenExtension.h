#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace blush {

class Graphic;
class SkinnedMeshRenderer;
class Transform;
class VirtualCamera;

// Tweens the library does not make directly: values it does not tween (a blend-shape weight,
// a graphic's alpha, a virtual camera's follow offset), moves whose duration follows from a speed,
// and a cartoon jump with squash and stretch. Each targets its object (for Kill and Complete by
// target), plays from the next frame like any tween and is returned for the caller to add an ease,
// callbacks or loops. Refused arguments are logged as errors and give an inert tween, already over,
// on which further settings do nothing.
class TweenExtension {
public:
    // The weight of blend shape `index` from its value now to `target` (0 to 100) over
    // `duration` seconds, default ease. An index the renderer's mesh has not is refused.
    static Tween DOBlendShapeWeight(SkinnedMeshRenderer& renderer, int index, float target,
                                    float duration);
    // The graphic's alpha from its value now to `alpha`; each step keeps the r, g and b the
    // graphic has at that moment.
    static Tween DOAlpha(Graphic& graphic, float alpha, float duration);

    // The follow offset of the camera's FollowStage from its value now to `endValue` over
    // `duration` seconds, default ease; the tween targets the stage. A camera without a follow
    // stage is refused.
    static Tween DOCameraOffSet(VirtualCamera& camera, const Vector3& endValue, float duration);

    // Moves whose duration is the distance now divided by `speed` (units per second); the
    // single-axis ones measure along their axis only. A speed of 0 or less is refused.
    static Tween DOMoveBySpeed(Transform& transform, const Vector3& target, float speed,
                               bool snapping = false);
    static Tween DOLocalMoveBySpeed(Transform& transform, const Vector3& target, float speed,
                                    bool snapping = false);
    static Tween DOMoveXBySpeed(Transform& transform, float target, float speed,
                                bool snapping = false);
    static Tween DOMoveYBySpeed(Transform& transform, float target, float speed,
                                bool snapping = false);
    static Tween DOMoveZBySpeed(Transform& transform, float target, float speed,
                                bool snapping = false);
    static Tween DOLocalMoveXBySpeed(Transform& transform, float target, float speed,
                                     bool snapping = false);
    static Tween DOLocalMoveYBySpeed(Transform& transform, float target, float speed,
                                     bool snapping = false);
    static Tween DOLocalMoveZBySpeed(Transform& transform, float target, float speed,
                                     bool snapping = false);

    // A jump to the world position `endValue`, `jumpPower` high, lasting 1.2 + `duration`
    // seconds: a squash to (a, bumpH, a) and a stretch to (b, stretchH, b) with a forward lean
    // (a = sqrt(1 / bumpH), b = sqrt(1 / stretchH)), the jump itself over `duration` from 0.6 s
    // with a lean back, a stretch while falling, a squash on landing at 0.6 + `duration` and a
    // return to the scale and angles the transform had. A bumpH or stretchH of 0 or less is
    // refused. The sequence targets the transform.
    static Sequence DOFancyJump(Transform& transform, const Vector3& endValue, float jumpPower,
                                float duration, float bumpH, float stretchH);

private:
    static bool CheckSpeed(float speed, const char* operation);
};

}  // namespace blush
