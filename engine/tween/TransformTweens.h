#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace blush {

class Transform;

// Tweens of a transform's placement. Each targets the transform (for Kill and Complete by
// target), stops when it is destroyed, takes its start value when it starts playing and uses
// the library's default ease unless told otherwise. `snapping` rounds positions to whole units.
// Single-axis moves leave the other axes free, so several of them can run on one transform.

Tween DOMove(Transform& transform, const Vector3& endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform& transform, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform& transform, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform& transform, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform& transform, const Vector3& endValue, float duration,
                  bool snapping = false);
Tween DOLocalMoveX(Transform& transform, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform& transform, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform& transform, float endValue, float duration, bool snapping = false);

// The local scale.
Tween DOScale(Transform& transform, const Vector3& endValue, float duration);
Tween DOScale(Transform& transform, float endValue, float duration);
Tween DOScaleX(Transform& transform, float endValue, float duration);
Tween DOScaleY(Transform& transform, float endValue, float duration);
Tween DOScaleZ(Transform& transform, float endValue, float duration);

// The world or local rotation to Euler angles (degrees), the shortest way or through the Euler
// angles themselves (see RotateMode).
Tween DORotate(Transform& transform, const Vector3& endValue, float duration,
               RotateMode mode = RotateMode::Shortest);
Tween DOLocalRotate(Transform& transform, const Vector3& endValue, float duration,
                    RotateMode mode = RotateMode::Shortest);
// Turns the local rotation by a further `degrees` about `axis`, an axis of the transform's own.
Tween DOLocalRotateBy(Transform& transform, const Vector3& axis, float degrees, float duration);

// Oscillations of the local placement that end where they started (see WobbleDriver): a punch
// of `punch` with `vibrato` cycles whose opposite swings are `elasticity` (0 to 1) as large.
// They run on linear time unless given an ease. Rotation punches are Euler degrees.
Tween DOPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
Tween DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
// A shake through `vibrato` random offsets of `strength` (per axis), each turning back from
// the last by up to `randomness` degrees, shrinking towards the end with `fadeOut`. The
// offsets are drawn from the engine's random generator when the shake is made.
Tween DOShakePosition(Transform& transform, float duration, const Vector3& strength,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                      bool snapping = false);
Tween DOShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true, bool snapping = false);
Tween DOShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform& transform, float duration, const Vector3& strength,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform& transform, float duration, float strength = 90.0f,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// A move to `endValue` in `numJumps` hops of height `jumpPower` along y (negative: downwards),
// in world or local space; it lands on the straight line at the end of each hop.
Tween DOJump(Transform& transform, const Vector3& endValue, float jumpPower, int numJumps,
             float duration, bool snapping = false);
Tween DOLocalJump(Transform& transform, const Vector3& endValue, float jumpPower, int numJumps,
                  float duration, bool snapping = false);

}  // namespace blush
