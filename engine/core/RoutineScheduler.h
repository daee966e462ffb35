#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace blush {

class Component;
class Logger;
class Time;

// Runs the timed routines of one engine. Routines are kept in start order; each frame's routine
// step resumes those whose wait is over (a wait made in frame N is first checked in frame N+1),
// and the end-of-frame step resumes those waiting for the end of the frame. A routine's frame is
// released only between steps, so stopping one from anywhere (even itself) is safe.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Logger& log);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first suspension and keeps it, owned by `owner`
    // (nullptr: owned by the engine). Returns an empty handle when it finished at once.
    RoutineHandle Start(Routine routine, Component* owner);
    // Stops a routine; a routine awaiting it resumes at the next routine step.
    void Stop(RoutinePromise* promise);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();

    // The frame's routine step.
    void ResumeDue();
    // The frame's end-of-frame step.
    void ResumeEndOfFrame();

    // Routines started and not yet ended.
    std::size_t RunningCount() const;

    // For the wait types: the clocks and the current step.
    const Time& Clock() const { return _time; }
    std::int64_t WaitFrameForEndOfFrame() const;
    void NoteEndOfFrameWaiter() { ++_endOfFrameWaiters; }
    // Starts `child` as awaited by `parent`; false when the child finished at once.
    bool StartChild(Routine child, RoutinePromise& parent);
    // Makes `parent` wait for the running routine `target`.
    void AwaitRoutine(RoutinePromise& parent, RoutinePromise& target);
    // Called by a routine's final suspension; returns the routine to continue with, if any.
    std::coroutine_handle<> Finished(RoutinePromise& promise) noexcept;

private:
    RoutinePromise* Adopt(Routine routine, Component* owner);
    void Resume(RoutinePromise& promise);
    bool IsDue(RoutinePromise& promise, std::int64_t frame, std::int64_t gameNs, std::int64_t realNs);
    void Unlink(RoutinePromise& promise);
    void ReleaseEnded();

    const Time& _time;
    Logger& _log;
    std::vector<RoutinePromise*> _routines;
    std::size_t _ended = 0;
    std::size_t _endOfFrameWaiters = 0;
    bool _inEndOfFrameStep = false;
};

}  // namespace blush
