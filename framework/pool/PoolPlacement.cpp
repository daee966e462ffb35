/*
 * Gives a spawned copy its position, rotation and parent. The methods differ mainly in whether the
 * parent is set before or after the position, which decides whether that position is relative to
 * the parent or to the world.
 */
#include "framework/pool/PoolPlacement.h"

#include "engine/core/Transform.h"

namespace blush {

// Only the forward direction goes in, so the parent's roll about that axis is not taken over.
Quaternion PoolPlacement::FacingForwardOf(const Transform* parent) {
    return Quaternion::LookRotation(parent ? parent->Forward() : Vector3::Forward);
}

void PoolPlacement::At(Transform& copy, const Vector3& position) { copy.SetPosition(position); }

void PoolPlacement::At(Transform& copy, const Vector3& position, const Quaternion& rotation) {
    copy.SetPosition(position);
    copy.SetRotation(rotation);
}

void PoolPlacement::Under(Transform& copy, Transform* parent) {
    copy.SetParent(parent, true);
    // Must follow SetParent: zero is then measured from the new parent, not from the old one.
    copy.SetLocalPosition(Vector3::Zero);
    copy.SetRotation(FacingForwardOf(parent));
}

void PoolPlacement::AtUnder(Transform& copy, const Vector3& position, Transform* parent) {
    copy.SetPosition(position);
    copy.SetRotation(FacingForwardOf(parent));
    // Passing true keeps the world placement set above: a copy at (5, 0, 0) under an unrotated,
    // unscaled parent at (2, 0, 0) gets the local position (3, 0, 0).
    copy.SetParent(parent, true);
}

void PoolPlacement::AtUnder(Transform& copy, const Vector3& position, const Quaternion& rotation,
                            Transform* parent) {
    copy.SetPosition(position);
    copy.SetRotation(rotation);
    copy.SetParent(parent, true);
}

}  // namespace blush
