#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace blush {

class Transform;

// As DOLocalMove (the same start, end, duration, default ease and target), along a curve when
// that serves, planned in world space at the call among the live CameraKeepOut volumes:
//  - with an `arrival` direction (world; zero for none), the curve that ends moving along it,
//    its end bowed back by half the distance; and with a `departure` direction too, when the
//    start lies within kNearby of a volume, one that also starts moving along that direction
//    (a camera close to someone backs away first), its start bowed out by half the distance.
//    Taken when it stays outside the volumes (those that hold neither end,
//    KeepOutSpace::Between): a camera that backs off its subject and arrives along its new
//    line of sight keeps the new subject in view on the way and no one fills the view;
//  - otherwise the straight way, or, when that would enter a volume, the curve round them that
//    KeepOutSpace::Route plans; a destination that no curve reaches (closed in) is reached
//    straight (the camera brain then shows the camera from outside).
// The curve is kept in the parent's space, so the move still ends on `endValue` if the parent
// moves.
Tween DOLocalMoveAround(Transform& transform, const Vector3& endValue, float duration,
                        const Vector3& arrival = Vector3::Zero, const Vector3& departure = Vector3::Zero);

// How near (world units) a keep-out volume the start of a move must lie for it to back away
// along its departure direction.
inline constexpr float kNearby = 0.3f;

}  // namespace blush
