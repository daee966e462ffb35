#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace blush {

namespace {

RoutineScheduler& SchedulerOf(std::coroutine_handle<RoutinePromise> self) {
    return *self.promise().scheduler;
}

// The scheduler wants a frame after waitFrame, so a wait made in frame 10 is first checked in
// frame 11.
void SetWait(RoutinePromise& promise, WaitKind kind) {
    promise.wait = kind;
    promise.waitFrame = promise.scheduler->Clock().FrameCount();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<RoutinePromise> awaiting) {
    // False from StartChild means the child ended during its first run, so the awaiting routine
    // carries on without suspending.
    return SchedulerOf(awaiting).StartChild(std::move(*this), awaiting.promise());
}

bool RoutineHandle::await_suspend(std::coroutine_handle<RoutinePromise> awaiting) {
    RoutinePromise* target = Promise();
    // A routine awaiting itself would never wake, so it continues at once.
    if (!target || target == &awaiting.promise()) return false;
    SchedulerOf(awaiting).AwaitRoutine(awaiting.promise(), *target);
    return true;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> self) noexcept {
    RoutinePromise& promise = self.promise();
    if (!promise.scheduler) return std::noop_coroutine();
    return promise.scheduler->Finished(promise);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> self) const {
    RoutinePromise& promise = self.promise();
    SetWait(promise, WaitKind::GameDelay);
    promise.wakeNs = Time::Later(promise.scheduler->Clock().GameNanos(), Time::ToNanos(seconds));
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> self) const {
    RoutinePromise& promise = self.promise();
    SetWait(promise, WaitKind::RealDelay);
    promise.wakeNs = Time::Later(promise.scheduler->Clock().RealNanos(), Time::ToNanos(seconds));
}

void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> self) const {
    SetWait(self.promise(), WaitKind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<RoutinePromise> self) const {
    RoutinePromise& promise = self.promise();
    // SetWait is not used, because an await made during the end-of-frame step must aim at the next
    // frame.
    promise.wait = WaitKind::EndOfFrame;
    promise.waitFrame = promise.scheduler->WaitFrameForEndOfFrame();
    promise.scheduler->NoteEndOfFrameWaiter();
}

void WaitUntil::await_suspend(std::coroutine_handle<RoutinePromise> self) {
    RoutinePromise& promise = self.promise();
    SetWait(promise, WaitKind::Condition);
    promise.condition = std::move(condition);
}

void WaitWhile::await_suspend(std::coroutine_handle<RoutinePromise> self) {
    RoutinePromise& promise = self.promise();
    SetWait(promise, WaitKind::Condition);
    promise.condition = [keepWaiting = std::move(condition)] { return !keepWaiting(); };
}

void Poll::await_suspend(std::coroutine_handle<RoutinePromise> self) const {
    RoutinePromise& promise = self.promise();
    SetWait(promise, WaitKind::Polled);
    promise.polled = &wait;
}

void PollOwned::await_suspend(std::coroutine_handle<RoutinePromise> self) {
    RoutinePromise& promise = self.promise();
    SetWait(promise, WaitKind::Polled);
    // The promise takes ownership first; polled then points at that same object until Resume drops
    // both.
    promise.ownedPolled = std::move(wait);
    promise.polled = promise.ownedPolled.get();
}

}  // namespace blush
