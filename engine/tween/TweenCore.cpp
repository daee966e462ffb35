/*
 * Returns a tween's pooled state to its defaults, ties it to the object it writes to and evaluates
 * its easing.
 */
#include "engine/tween/TweenCore.h"

#include "engine/tween/Easing.h"

namespace blush {

// Leaves `slot` and `generation` alone, since handles find and check a state by them.
void TweenCore::Reset() {
    alive = false;
    playing = false;
    started = false;
    startNotified = false;
    complete = false;
    delayDone = false;
    appliedAtCreation = false;
    autoKill = true;
    realTime = false;
    relative = false;
    snapping = false;
    hasTarget = false;
    hasSubject = false;
    parent = nullptr;
    nested = false;
    createdFrame = 0;
    SetDuration(0.0f);
    delay = 0.0f;
    timeScale = 1.0f;
    overshoot = Easing::kDefaultOvershoot;
    loops = 1;
    loopType = LoopType::Restart;
    ease = kDefaultEase;
    customEase = nullptr;
    hasCustomEase = false;
    hasOnUpdate = false;
    elapsed = 0.0;
    delayElapsed = 0.0;
    completedLoops = 0;
    id.Reset();
    target.Reset();
    subject.Reset();
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    // Replacing the driver destroys the old one with whatever its getters and setters captured.
    driver.emplace<std::monostate>();
}

void TweenCore::SetSubject(Object* object) {
    target = object;
    subject = object;
    // The flags tell a reference that was never set from one whose object was destroyed, which
    // TargetGone relies on.
    hasTarget = object != nullptr;
    hasSubject = object != nullptr;
}

float TweenCore::EaseAt(float t) const {
    return hasCustomEase ? customEase(t) : Easing::Evaluate(ease, t, overshoot);
}

}  // namespace blush
