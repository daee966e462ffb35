#pragma once

#include <functional>

#include "engine/tween/TweenCore.h"

namespace blush {

// Turns a tween's time into values written and callbacks run: loops (restart, yoyo,
// incremental), eases, and the steps of sequences. Callbacks run under the engine's guard.
class TweenTimeline {
public:
    // Times within this of an end count as at the end (clock steps are whole nanoseconds).
    static constexpr double kTimeEpsilon = 1e-6;

    // Captures the start values (once) and, when `notify`, runs OnStart (once).
    static void Start(TweenCore& core, bool notify);
    // Brings the tween to `time` (seconds after its delay, loops included, at most all loops)
    // and writes its value; when `notify`, runs OnUpdate, OnStepComplete for each loop finished
    // and OnComplete once all are. `finish` ends an endless tween with its current loop.
    // Without `write` only the state and callbacks move (a tween that already wrote its end).
    static void Render(TweenCore& core, double time, bool notify, bool write = true,
                       bool finish = false);
    // Writes the final value (after all loops) and changes nothing else.
    static void ApplyFinal(TweenCore& core);
    // Back to the start: a sequence's steps may run and fire again, and a tween that started
    // writes its start value.
    static void Rewind(TweenCore& core);
    // Writes back the captured start value.
    static void Restore(TweenCore& core);
    // Runs a callback of the tween under the engine's guard; false when the tween was killed
    // meanwhile.
    static bool Fire(TweenCore& core, const std::function<void()>& callback, const char* where);

private:
    static void Capture(TweenCore& core);
    static void Apply(TweenCore& core, int loop, double position, bool notify);
    static void DriveSequence(TweenCore& core, SequenceDriver& sequence, double position, int loop,
                              bool forward, bool notify);
    static void DriveItems(TweenCore& core, SequenceDriver& sequence, double position, bool forward,
                           bool notify);
    static void DriveChild(TweenCore& child, double time, bool notify);
    static void ResetRun(SequenceDriver& sequence);
};

}  // namespace blush
