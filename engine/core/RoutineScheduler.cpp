#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace blush {

namespace {

void LogRoutineError(Logger& log, std::exception_ptr error, const char* where, const Component* owner) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log.Exception(e, where, owner);
    } catch (...) {
        log.Write(LogType::Exception, "unknown exception", where, owner);
    }
}

}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time, Logger& log) : _time(time), _log(log) {}

RoutineScheduler::~RoutineScheduler() {
    // Owners may already be gone; release the frames without touching them.
    for (RoutinePromise* promise : _routines) {
        if (promise->link) promise->link->promise = nullptr;
        promise->scheduler = nullptr;
    }
    // Emptied first, so a local's destructor that calls back into the scheduler does not walk the
    // list being destroyed.
    std::vector<RoutinePromise*> routines;
    routines.swap(_routines);
    for (RoutinePromise* promise : routines) promise->Handle().destroy();
}

// Takes over the coroutine frame without running it; an empty Routine gives nullptr.
RoutinePromise* RoutineScheduler::Adopt(Routine routine, Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return nullptr;
    RoutinePromise& promise = handle.promise();
    promise.scheduler = this;
    promise.owner = owner;
    promise.link = std::make_shared<RoutineLink>(RoutineLink{&promise});
    if (owner) ++owner->_routineCount;
    _routines.push_back(&promise);
    return &promise;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    RoutinePromise* promise = Adopt(std::move(routine), owner);
    if (!promise) return {};
    // Made before the first run: if the routine ends in it, Unlink clears the shared link and this
    // handle reads as empty.
    RoutineHandle handle(promise->link);
    Resume(*promise);
    return handle;
}

bool RoutineScheduler::StartChild(Routine child, RoutinePromise& parent) {
    RoutinePromise* promise = Adopt(std::move(child), parent.owner);
    if (!promise) return false;
    Resume(*promise);
    // The links are set only when the child is still waiting, so a child that ended here cannot
    // resume the parent a second time.
    if (promise->done || promise->stopped) return false;
    parent.wait = WaitKind::Routine;
    parent.child = promise;
    parent.ownsChild = true;
    promise->continuation = &parent;
    return true;
}

void RoutineScheduler::AwaitRoutine(RoutinePromise& parent, RoutinePromise& target) {
    parent.wait = WaitKind::Routine;
    parent.child = &target;
    // Stopping the waiter must leave the target running, unlike a child that it started.
    parent.ownsChild = false;
    if (target.continuation) {
        // Only one routine can wait for another; the earlier waiter is released.
        target.continuation->child = nullptr;
        target.continuation->wait = WaitKind::Ready;
    }
    target.continuation = &parent;
}

void RoutineScheduler::Resume(RoutinePromise& promise) {
    // Cleared before resuming, because the next co_await writes its new wait into these same
    // fields.
    promise.wait = WaitKind::None;
    promise.condition = nullptr;
    promise.polled = nullptr;
    promise.ownedPolled.reset();
    promise.running = true;
    promise.Handle().resume();
    promise.running = false;
    // A routine stopped during its own run may have recorded a new wait before suspending;
    // clearing it keeps it from resuming.
    if (promise.stopped) promise.wait = WaitKind::None;
    // The awaiting routine continues within the same step, not a frame later.
    if (promise.done && promise.continuation) {
        RoutinePromise* next = std::exchange(promise.continuation, nullptr);
        next->child = nullptr;
        if (!next->done && !next->stopped) Resume(*next);
    }
}

std::coroutine_handle<> RoutineScheduler::Finished(RoutinePromise& promise) noexcept {
    promise.done = true;
    promise.wait = WaitKind::None;
    if (promise.error) LogRoutineError(_log, promise.error, "routine step", promise.owner);
    Unlink(promise);
    return std::noop_coroutine();
}

void RoutineScheduler::Unlink(RoutinePromise& promise) {
    if (promise.link) promise.link->promise = nullptr;
    if (promise.owner) --promise.owner->_routineCount;
    ++_ended;
}

void RoutineScheduler::Stop(RoutinePromise* promise) {
    if (!promise || promise->done || promise->stopped) return;
    promise->stopped = true;
    if (promise->wait == WaitKind::Polled && promise->polled) {
        PolledWait* polled = std::exchange(promise->polled, nullptr);
        try {
            polled->Abandoned();
        } catch (...) {
            LogRoutineError(_log, std::current_exception(), "routine wait", promise->owner);
        }
    }
    promise->wait = WaitKind::None;
    if (RoutinePromise* child = std::exchange(promise->child, nullptr)) {
        child->continuation = nullptr;
        if (promise->ownsChild) Stop(child);
    }
    if (RoutinePromise* waiter = std::exchange(promise->continuation, nullptr)) {
        waiter->child = nullptr;
        waiter->wait = WaitKind::Ready;
    }
    Unlink(*promise);
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    if (!owner || owner->_routineCount == 0) return;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        if (_routines[i]->owner == owner) Stop(_routines[i]);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < _routines.size(); ++i) Stop(_routines[i]);
}

bool RoutineScheduler::IsDue(RoutinePromise& promise, std::int64_t frame, std::int64_t gameNs,
                             std::int64_t realNs) {
    switch (promise.wait) {
        case WaitKind::GameDelay: return Time::Reached(gameNs, promise.wakeNs) && frame > promise.waitFrame;
        case WaitKind::RealDelay: return Time::Reached(realNs, promise.wakeNs) && frame > promise.waitFrame;
        case WaitKind::NextFrame: return frame > promise.waitFrame;
        case WaitKind::Ready: return true;
        case WaitKind::Condition:
        case WaitKind::Polled:
            if (frame <= promise.waitFrame) return false;
            try {
                return promise.wait == WaitKind::Condition ? promise.condition()
                                                           : !promise.polled->KeepWaiting();
            } catch (...) {
                LogRoutineError(_log, std::current_exception(), "routine wait", promise.owner);
                Stop(&promise);
                return false;
            }
        case WaitKind::None:
        case WaitKind::Routine:
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    const std::int64_t frame = _time.FrameCount();
    const std::int64_t gameNs = _time.GameNanos();
    const std::int64_t realNs = _time.RealNanos();
    // Routines started during the step are appended and not visited: their first wait is
    // checked in the next frame anyway.
    const std::size_t count = _routines.size();
    // Indices, not iterators: a resumed routine may start others and grow the vector.
    for (std::size_t i = 0; i < count; ++i) {
        RoutinePromise& promise = *_routines[i];
        if (IsDue(promise, frame, gameNs, realNs)) Resume(promise);
    }
    ReleaseEnded();
}

std::int64_t RoutineScheduler::WaitFrameForEndOfFrame() const {
    // Awaited in frame 7 this gives 7, but 8 from within frame 7's end-of-frame step.
    return _inEndOfFrameStep ? _time.FrameCount() + 1 : _time.FrameCount();
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (_endOfFrameWaiters > 0) {
        const std::int64_t frame = _time.FrameCount();
        _inEndOfFrameStep = true;
        // Reset before the pass, so waits recorded during it are counted for the next one.
        _endOfFrameWaiters = 0;
        const std::size_t count = _routines.size();
        for (std::size_t i = 0; i < count; ++i) {
            RoutinePromise& promise = *_routines[i];
            if (promise.wait != WaitKind::EndOfFrame) continue;
            if (promise.waitFrame <= frame) {
                Resume(promise);
            } else {
                ++_endOfFrameWaiters;
            }
        }
        _inEndOfFrameStep = false;
    }
    ReleaseEnded();
}

void RoutineScheduler::ReleaseEnded() {
    if (_ended == 0) return;
    std::vector<RoutinePromise*> ended;
    auto kept = std::stable_partition(_routines.begin(), _routines.end(), [](RoutinePromise* p) {
        // A frame still executing cannot be destroyed, even when its routine was stopped.
        return !(p->done || p->stopped) || p->running;
    });
    ended.assign(kept, _routines.end());
    _routines.erase(kept, _routines.end());
    _ended = 0;
    for (RoutinePromise* promise : _routines) {
        if (promise->done || promise->stopped) ++_ended;  // still running; released later
    }
    // Destroying a frame runs its locals' destructors, which may stop or start routines.
    for (RoutinePromise* promise : ended) promise->Handle().destroy();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(),
                                                  [](const RoutinePromise* p) { return !p->done && !p->stopped; }));
}

}  // namespace blush
