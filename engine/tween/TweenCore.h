#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenId.h"

namespace blush {

// The pooled state of one tween or sequence, owned by the TweenManager and reached by callers
// through Tween handles. Not used directly outside the tween layer.
struct TweenCore {
    // The fields read at every step come first, within one cache line, then the driver, so a
    // step touches few cache lines.
    bool alive = false;
    bool playing = false;
    bool started = false;        // start values captured
    bool startNotified = false;  // OnStart ran
    bool complete = false;
    bool delayDone = false;
    bool appliedAtCreation = false;  // a zero-length tween that wrote its end value when made
    bool autoKill = true;
    bool realTime = false;
    bool relative = false;
    bool snapping = false;
    bool hasTarget = false;
    bool hasSubject = false;
    bool hasCustomEase = false;  // customEase is set
    bool hasOnUpdate = false;    // onUpdate is set
    bool nested = false;         // part of a sequence (parent)
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: endless
    // One loop in seconds (a sequence's: its timeline); set through SetDuration.
    float duration = 0.0f;
    float inverseDuration = 0.0f;  // 1 / duration, or 0
    float timeScale = 1.0f;
    float overshoot = 1.70158f;
    int completedLoops = 0;
    float delay = 0.0f;
    std::int64_t createdFrame = 0;
    double elapsed = 0.0;  // since the delay ended, loops included

    TweenDriver driver;

    // A handle names the slot and the generation; killing a tween moves to a new generation,
    // so old handles go inert.
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    double delayElapsed = 0.0;
    TweenCore* parent = nullptr;  // the sequence it is part of (nested)
    // Its place in the manager's list of top-level tweens (and of their lane entries).
    std::uint32_t root = 0;

    std::function<void()> onUpdate;
    std::function<float(float)> customEase;

    TweenId id;
    // What Kill and Complete by target match (set by shortcuts or SetTarget).
    Ref<Object> target;
    // The object a shortcut writes to; the tween stops when it is destroyed.
    Ref<Object> subject;

    std::function<void()> onStart;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Sets the duration and its inverse.
    void SetDuration(float seconds) {
        duration = seconds;
        inverseDuration = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    }
    // Ready for a new tween: every setting at its default, callbacks and captures released.
    void Reset();

    bool IsSequence() const { return std::holds_alternative<SequenceDriver>(driver); }
    // The target, or the object written to, was destroyed.
    bool TargetGone() const { return (hasTarget && !target) || (hasSubject && !subject); }
    // Both the target and the object written to (what shortcuts set).
    void SetSubject(Object* object);
    // Loops as they run: a zero-length tween runs once even when endless.
    int EffectiveLoops() const { return duration <= 0.0f ? (loops < 1 ? 1 : loops) : loops; }
    // The time of all loops after the delay; infinite when endless.
    double LoopsLength() const {
        const int count = EffectiveLoops();
        return count < 0 ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(duration) * count;
    }
    // Delay plus all loops: the room it takes in a sequence.
    double FullLength() const { return delay + LoopsLength(); }
    float EaseAt(float t) const;
};

}  // namespace blush
