/*
 * Turns a tween's time into a loop and a position, eases that, writes it through the driver and
 * then runs the callbacks that are due. Start has to capture the start values before anything is
 * applied. A sequence is itself a driver: Apply hands its eased position to DriveSequence, which
 * drives each step reached, and those steps go through Render again, to any depth. Callbacks can
 * kill the tween being rendered, so the code checks `alive` after them and stops.
 */
#include "engine/tween/TweenTimeline.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Engine.h"

namespace blush {

namespace {

template <class D, class... Ds>
constexpr bool kIsOneOf = (std::is_same_v<D, Ds> || ...);

}  // namespace

bool TweenTimeline::Fire(TweenCore& core, const std::function<void()>& callback,
                         const char* where) {
    if (callback)
        Engine::Current().Guard(callback, where, core.target.Get());
    // Tells the caller whether the tween survived its callback; without a callback it just reports
    // the current state.
    return core.alive;
}

void TweenTimeline::Capture(TweenCore& core) {
    std::visit(
        [&core](auto& driver) {
            using D = std::decay_t<decltype(driver)>;
            if constexpr (std::is_same_v<D, WobbleDriver>) {
                // A shake or punch has no end value that `relative` could change.
                driver.Capture();
            } else if constexpr (!kIsOneOf<D, std::monostate, SequenceDriver>) {
                driver.Capture(core.relative);
            }
        },
        core.driver);
}

void TweenTimeline::Restore(TweenCore& core) {
    std::visit(
        [](auto& driver) {
            using D = std::decay_t<decltype(driver)>;
            if constexpr (!kIsOneOf<D, std::monostate, SequenceDriver>)
                driver.Restore();
        },
        core.driver);
}

void TweenTimeline::Start(TweenCore& core, bool notify) {
    // Capturing and notifying are tracked apart, because a zero-length tween captures silently
    // when made and runs OnStart only at its first step.
    if (!core.started) {
        core.started = true;
        Capture(core);
    }
    if (notify && !core.startNotified) {
        core.startNotified = true;
        Fire(core, core.onStart, "tween OnStart");
    }
}

void TweenTimeline::Apply(TweenCore& core, int loop, double position, bool notify) {
    const double length = core.duration;
    const bool backwards = core.loopType == LoopType::Yoyo && loop % 2 != 0;
    // At or past the end t is exactly 1, free of rounding error, and a zero length never divides.
    const float forwardT = length > 0.0 && position < length
                               ? static_cast<float>(position) * core.inverseDuration
                               : 1.0f;
    // A backward loop runs the ease in reverse: a quarter of the way through, it is evaluated at
    // 0.75.
    const float eased = core.EaseAt(backwards ? 1.0f - forwardT : forwardT);
    // Each Incremental loop adds one whole change: an eased 0.5 in loop index 2 is applied as 2.5.
    const int added = core.loopType == LoopType::Incremental ? loop : 0;
    // The common case first, without the visit.
    if (auto* value = std::get_if<ValueDriver<float>>(&core.driver)) {
        value->Apply(eased + static_cast<float>(added), core.snapping);
        return;
    }
    std::visit(
        [&](auto& driver) {
            using D = std::decay_t<decltype(driver)>;
            if constexpr (std::is_same_v<D, std::monostate>) {
                // An interval or an inert tween: nothing to write.
            } else if constexpr (std::is_same_v<D, SequenceDriver>) {
                // Easing a sequence bends its timeline: an eased 0.25 of 4 seconds drives the
                // steps to second 1.
                DriveSequence(core, driver, static_cast<double>(eased) * length, loop, !backwards,
                              notify);
            } else if constexpr (std::is_same_v<D, RotationDriver>) {
                driver.Apply(eased, added);
            } else if constexpr (std::is_same_v<D, JumpDriver>) {
                driver.Apply(eased, added, core.snapping);
            } else if constexpr (std::is_same_v<D, WobbleDriver>) {
                driver.Apply(eased, core.snapping);
            } else {
                driver.Apply(eased + static_cast<float>(added), core.snapping);
            }
        },
        core.driver);
}

void TweenTimeline::Render(TweenCore& core, double time, bool notify, bool write, bool finish) {
    const double length = core.duration;
    const int loops = core.EffectiveLoops();
    int loop = 0;
    double position = length;
    bool finished = false;
    if (length <= 0.0) {
        loop = loops - 1;
        // A zero-length tween goes straight to the end of its last loop.
        finished = true;
    } else if (loops == 1 && !finish) {
        if (time >= length - kTimeEpsilon) {
            finished = true;
        } else {
            position = time;
        }
    } else if (loops > 0 && time >= length * loops - kTimeEpsilon) {
        loop = loops - 1;
        finished = true;
    } else {
        // With a length of 2 and three loops, time 5 is loop index 2 at position 1. The cap keeps
        // the loop number of a long endless tween within an int.
        const double whole = std::min(std::floor(time / length), 1.0e9);
        loop = static_cast<int>(whole);
        position = time - whole * length;
        if (finish) {
            position = length;
            finished = true;
        }
    }
    if (write)
        Apply(core, loop, position, notify);
    if (!core.alive)
        return;
    if (notify && core.hasOnUpdate && !Fire(core, core.onUpdate, "tween OnUpdate"))
        return;
    const int done = finished ? loop + 1 : loop;
    // A long frame may pass several loops; OnStepComplete runs once for each of them.
    while (core.completedLoops < done) {
        ++core.completedLoops;
        if (notify && !Fire(core, core.onStepComplete, "tween OnStepComplete"))
            return;
    }
    if (finished && !core.complete) {
        // Set before OnComplete runs, so a Complete call from that callback returns at once.
        core.complete = true;
        if (notify)
            Fire(core, core.onComplete, "tween OnComplete");
    }
}

void TweenTimeline::ApplyFinal(TweenCore& core) {
    const int loops = core.EffectiveLoops();
    // The last loop decides the end value: a Yoyo tween with two loops ends on a backward one, so
    // its ease is evaluated at 0.
    Apply(core, loops < 1 ? 0 : loops - 1, core.duration, false);
}

void TweenTimeline::Rewind(TweenCore& core) {
    if (auto* sequence = std::get_if<SequenceDriver>(&core.driver)) {
        ResetRun(*sequence);
        // -1 means that no loop has run, so DriveSequence has none to close.
        sequence->loop = -1;
    }
    // Before Start there are no captured values to apply.
    if (core.started)
        Apply(core, 0, 0.0, false);
}

void TweenTimeline::DriveSequence(TweenCore& core, SequenceDriver& sequence, double position,
                                  int loop, bool forward, bool notify) {
    if (loop != sequence.loop) {
        // Close the loop that just ended before the children start over.
        if (sequence.loop >= 0 && sequence.forward && loop > sequence.loop) {
            // Going from 1.9 in one loop to 0.1 in the next would otherwise skip a callback at
            // 1.95 and leave steps short of their ends.
            DriveItems(core, sequence, core.duration, true, notify);
            if (!core.alive)
                return;
        }
        if (sequence.loop >= 0)
            ResetRun(sequence);
        sequence.loop = loop;
        sequence.forward = forward;
    }
    DriveItems(core, sequence, position, forward, notify);
}

void TweenTimeline::DriveItems(TweenCore& core, SequenceDriver& sequence, double position,
                               bool forward, bool notify) {
    const double reach = position + kTimeEpsilon;
    // Steps not reached yet that ran before (in an earlier loop, or before going backwards)
    // return to their start values, the latest first, so the earliest start value wins.
    for (auto it = sequence.items.rbegin(); it != sequence.items.rend() && it->start > reach;
         ++it) {
        TweenCore* child = it->tween;
        if (child && child->started && !child->TargetGone())
            Apply(*child, 0, 0.0, false);
    }
    for (SequenceItem& item : sequence.items) {
        // Ends the walk at the first step not reached, which relies on the items being ordered by
        // start time.
        if (item.start > reach)
            break;
        if (!item.tween) {
            // Callbacks run only while moving forward and once per loop; ResetRun arms them again.
            if (forward && notify && !item.fired) {
                item.fired = true;
                if (!Fire(core, item.callback, "sequence callback"))
                    return;
            }
            continue;
        }
        DriveChild(*item.tween, position - item.start, notify && forward);
        // A step's callback may have killed the whole sequence.
        if (!core.alive)
            return;
    }
}

void TweenTimeline::DriveChild(TweenCore& child, double time, bool notify) {
    if (child.TargetGone())
        return;
    const double local = time - child.delay;
    if (local < 0.0) {
        // Time is inside the child's delay; if the child ran before, it goes back to its first
        // position.
        if (child.started)
            Apply(child, 0, 0.0, false);
        return;
    }
    Start(child, notify);
    const double length = child.LoopsLength();
    // A finished child stops writing, so it does not overwrite a later step on the same value.
    if (child.complete && local >= length - kTimeEpsilon)
        return;
    Render(child, std::min(local, length), notify);
}

// `started` stays set, so in later loops the steps reuse the start values captured in the first.
void TweenTimeline::ResetRun(SequenceDriver& sequence) {
    for (SequenceItem& item : sequence.items) {
        item.fired = false;
        if (TweenCore* child = item.tween) {
            child->complete = false;
            child->completedLoops = 0;
            if (auto* nested = std::get_if<SequenceDriver>(&child->driver)) {
                ResetRun(*nested);
                nested->loop = -1;
            }
        }
    }
}

}  // namespace blush
