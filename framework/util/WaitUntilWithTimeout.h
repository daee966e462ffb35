#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "engine/core/Routine.h"

namespace blush {

// A wait for a condition with a time limit, polled once per frame from the frame after it is
// awaited. Each poll adds the frame's game delta to elapsedTime; the wait goes on while
// elapsedTime <= timeoutTime and the predicate is false. Once the time is over the predicate is
// no longer called. Await it directly (it lives in the routine's frame for the wait):
//
//     co_await WaitUntilWithTimeout([&] { return done; }, 2.0f);
class WaitUntilWithTimeout final : public PolledWait {
public:
    WaitUntilWithTimeout(std::function<bool()> predicate, float timeoutTime)
        : _predicate(std::move(predicate)), _timeoutTime(timeoutTime) {}

    bool KeepWaiting() override;

    // Whether the wait ended because the time ran out.
    bool TimedOut() const { return _elapsedTime > _timeoutTime; }
    float ElapsedTime() const { return _elapsedTime; }
    float TimeoutTime() const { return _timeoutTime; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) { Poll{*this}.await_suspend(self); }
    void await_resume() const noexcept {}

private:
    std::function<bool()> _predicate;
    float _timeoutTime;
    float _elapsedTime = 0.0f;
};

}  // namespace blush
