/*
 * Turns the DO calls on a transform into running tweens. Each public function picks a property,
 * axes or kind and forwards to a helper, some by way of another overload. The helpers share one
 * order: create a core from the current TweenManager, bind the transform as its subject, install
 * and fill a driver, then launch. No start value is read here; the drivers do that in their
 * Capture.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace blush {

namespace {

// Shared by the move and scale tweens. It sets `transform` but not `rect`, so `property` must not
// be AnchoredPosition, which the driver reaches through `rect`.
Tween Place(Transform& transform, TransformProperty property, std::uint8_t axes,
            const Vector3& endValue, float duration, bool snapping) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&transform);
    core.snapping = snapping;
    auto& driver = core.driver.emplace<TransformDriver>();
    driver.transform = &transform;
    driver.property = property;
    driver.axes = axes;
    driver.endValue = endValue;
    // Launch comes last, so the tween is handed over with its driver complete.
    return manager.Launch(core);
}

// Only the component at `axis` counts, because the driver reads endValue just on the axes in its
// mask. The index must therefore match the mask passed alongside: OnAxis(1, 5) goes with kY, which
// is bit 1.
Vector3 OnAxis(int axis, float value) {
    Vector3 vector;
    vector[axis] = value;
    return vector;
}

// `endValue` has two meanings: Euler degrees for Shortest and Beyond360, the turn axis for
// AxisAngle. `angle` matters to AxisAngle alone.
Tween Rotate(Transform& transform, bool local, RotationKind kind, const Vector3& endValue,
             float angle, float duration) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&transform);
    auto& driver = core.driver.emplace<RotationDriver>();
    driver.transform = &transform;
    driver.local = local;
    driver.kind = kind;
    driver.endValue = endValue;
    driver.angle = angle;
    return manager.Launch(core);
}

// AxisAngle has no RotateMode, so DOLocalRotateBy asks for it directly. A mode other than
// Beyond360 becomes Shortest.
RotationKind KindOf(RotateMode mode) {
    return mode == RotateMode::Beyond360 ? RotationKind::Beyond360 : RotationKind::Shortest;
}

// Does the set-up that punches and shakes have in common. The core comes back not yet launched, so
// that the caller can add its own settings; the caller must then launch it.
TweenCore& Wobble(TweenManager& manager, Transform& transform, WobbleProperty property,
                  const Vector3& amount, float duration, int vibrato, bool snapping) {
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&transform);
    // Linear takes the place of the default ease, so progress through the oscillation is even in
    // time.
    core.ease = Ease::Linear;
    core.snapping = snapping;
    auto& driver = core.driver.emplace<WobbleDriver>();
    driver.transform = &transform;
    driver.property = property;
    driver.amount = amount;
    driver.vibrato = vibrato;
    return core;
}

Tween Punch(Transform& transform, WobbleProperty property, const Vector3& punch, float duration,
            int vibrato, float elasticity, bool snapping) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = Wobble(manager, transform, property, punch, duration, vibrato, snapping);
    // Wobble has just installed a WobbleDriver; std::get would throw if the core held another
    // driver.
    auto& driver = std::get<WobbleDriver>(core.driver);
    driver.punch = true;
    driver.elasticity = elasticity;
    return manager.Launch(core);
}

Tween Shake(Transform& transform, WobbleProperty property, const Vector3& strength, float duration,
            int vibrato, float randomness, bool fadeOut, bool snapping) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = Wobble(manager, transform, property, strength, duration, vibrato, snapping);
    // The shake is built during this call from the engine's generator, before the launch and not
    // when playing starts.
    std::get<WobbleDriver>(core.driver).BuildShake(Engine::Current().Rng(), randomness, fadeOut);
    return manager.Launch(core);
}

// The hops follow eased progress, not time: with two hops under OutQuad, the first landing, at
// eased 0.5, comes after about 29% of the duration. `rect` stays null, so `space` must be World or
// Local.
Tween Jump(Transform& transform, JumpSpace space, const Vector3& endValue, float jumpPower,
           int numJumps, float duration, bool snapping) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    core.SetSubject(&transform);
    core.snapping = snapping;
    auto& driver = core.driver.emplace<JumpDriver>();
    driver.transform = &transform;
    driver.space = space;
    driver.endValue = endValue;
    driver.power = jumpPower;
    // HeightAt returns 0 for a count below 1, which would leave a flat slide, so a count of 0 or
    // -3 becomes one hop.
    driver.count = numJumps < 1 ? 1 : numJumps;
    return manager.Launch(core);
}

constexpr std::uint8_t kAll = TransformDriver::kAll;

}  // namespace

Tween DOMove(Transform& transform, const Vector3& endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::Position, kAll, endValue, duration, snapping);
}
// With only x driven, this can run beside DOMoveY or DOMoveZ on the same transform, each keeping
// the other's axis as it finds it.
Tween DOMoveX(Transform& transform, float endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::Position, TransformDriver::kX, OnAxis(0, endValue),
                 duration, snapping);
}
Tween DOMoveY(Transform& transform, float endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::Position, TransformDriver::kY, OnAxis(1, endValue),
                 duration, snapping);
}
Tween DOMoveZ(Transform& transform, float endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::Position, TransformDriver::kZ, OnAxis(2, endValue),
                 duration, snapping);
}
// The end is measured in the parent's space, so the object still follows a parent that moves
// during the tween.
Tween DOLocalMove(Transform& transform, const Vector3& endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::LocalPosition, kAll, endValue, duration, snapping);
}
Tween DOLocalMoveX(Transform& transform, float endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::LocalPosition, TransformDriver::kX,
                 OnAxis(0, endValue), duration, snapping);
}
Tween DOLocalMoveY(Transform& transform, float endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::LocalPosition, TransformDriver::kY,
                 OnAxis(1, endValue), duration, snapping);
}
Tween DOLocalMoveZ(Transform& transform, float endValue, float duration, bool snapping) {
    return Place(transform, TransformProperty::LocalPosition, TransformDriver::kZ,
                 OnAxis(2, endValue), duration, snapping);
}

// Snapping is off for scales: rounding to whole numbers would turn a scale of 0.4 into 0.
Tween DOScale(Transform& transform, const Vector3& endValue, float duration) {
    return Place(transform, TransformProperty::LocalScale, kAll, endValue, duration, false);
}
// The explicit Vector3 selects the overload above. All axes share one end, so an uneven scale such
// as (1, 2, 1) finishes even.
Tween DOScale(Transform& transform, float endValue, float duration) {
    return DOScale(transform, Vector3{endValue, endValue, endValue}, duration);
}
Tween DOScaleX(Transform& transform, float endValue, float duration) {
    return Place(transform, TransformProperty::LocalScale, TransformDriver::kX, OnAxis(0, endValue),
                 duration, false);
}
Tween DOScaleY(Transform& transform, float endValue, float duration) {
    return Place(transform, TransformProperty::LocalScale, TransformDriver::kY, OnAxis(1, endValue),
                 duration, false);
}
Tween DOScaleZ(Transform& transform, float endValue, float duration) {
    return Place(transform, TransformProperty::LocalScale, TransformDriver::kZ, OnAxis(2, endValue),
                 duration, false);
}

// The angle of 0 is a filler, since KindOf does not yield AxisAngle.
Tween DORotate(Transform& transform, const Vector3& endValue, float duration, RotateMode mode) {
    return Rotate(transform, false, KindOf(mode), endValue, 0.0f, duration);
}
Tween DOLocalRotate(Transform& transform, const Vector3& endValue, float duration,
                    RotateMode mode) {
    return Rotate(transform, true, KindOf(mode), endValue, 0.0f, duration);
}
// The turn is measured from the start rotation, so 360 degrees goes once fully round and a
// negative value turns the other way.
Tween DOLocalRotateBy(Transform& transform, const Vector3& axis, float degrees, float duration) {
    return Rotate(transform, true, RotationKind::AxisAngle, axis, degrees, duration);
}

// The property is the local position even though the name does not say so; there is no world
// version here.
Tween DOPunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato,
                      float elasticity, bool snapping) {
    return Punch(transform, WobbleProperty::LocalPosition, punch, duration, vibrato, elasticity,
                 snapping);
}
Tween DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                   float elasticity) {
    return Punch(transform, WobbleProperty::LocalScale, punch, duration, vibrato, elasticity,
                 false);
}
Tween DOPunchRotation(Transform& transform, const Vector3& punch, float duration, int vibrato,
                      float elasticity) {
    return Punch(transform, WobbleProperty::LocalRotation, punch, duration, vibrato, elasticity,
                 false);
}

// Duration comes before strength in the shake functions, the reverse of the punch functions and of
// Shake, so the two arguments swap places on the way down.
Tween DOShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                      float randomness, bool fadeOut, bool snapping) {
    return Shake(transform, WobbleProperty::LocalPosition, strength, duration, vibrato, randomness,
                 fadeOut, snapping);
}
// One number becomes an equal strength on all three axes, depth included; the Vector3 overload
// sets them separately.
Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato,
                      float randomness, bool fadeOut, bool snapping) {
    return DOShakePosition(transform, duration, Vector3{strength, strength, strength}, vibrato,
                           randomness, fadeOut, snapping);
}
Tween DOShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato,
                   float randomness, bool fadeOut) {
    return Shake(transform, WobbleProperty::LocalScale, strength, duration, vibrato, randomness,
                 fadeOut, false);
}
Tween DOShakeScale(Transform& transform, float duration, float strength, int vibrato,
                   float randomness, bool fadeOut) {
    return DOShakeScale(transform, duration, Vector3{strength, strength, strength}, vibrato,
                        randomness, fadeOut);
}
Tween DOShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                      float randomness, bool fadeOut) {
    return Shake(transform, WobbleProperty::LocalRotation, strength, duration, vibrato, randomness,
                 fadeOut, false);
}
Tween DOShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                      float randomness, bool fadeOut) {
    return DOShakeRotation(transform, duration, Vector3{strength, strength, strength}, vibrato,
                           randomness, fadeOut);
}

// The hop is added to y in the chosen space, world here and the parent's in DOLocalJump, so under
// a rotated parent the two hop in different directions.
Tween DOJump(Transform& transform, const Vector3& endValue, float jumpPower, int numJumps,
             float duration, bool snapping) {
    return Jump(transform, JumpSpace::World, endValue, jumpPower, numJumps, duration, snapping);
}
Tween DOLocalJump(Transform& transform, const Vector3& endValue, float jumpPower, int numJumps,
                  float duration, bool snapping) {
    return Jump(transform, JumpSpace::Local, endValue, jumpPower, numJumps, duration, snapping);
}

}  // namespace blush
