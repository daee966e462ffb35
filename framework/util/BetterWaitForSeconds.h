#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace blush {

// The source of the reusable timed waits: Wait (game time) and WaitRealtime (real time since
// start-up) hand out a wait object from a per-engine stack (or a new one when the stack is
// empty), with its deadline set. The routine co_awaits it:
//
//     co_await BetterWaitForSeconds::Wait(0.5f);
//
// It is polled once per frame from the next frame on; at the first poll at which the clock has
// reached the deadline it goes back onto its stack and the routine goes on. A deadline that has
// already been reached when the wait is awaited (0 seconds or less) is that first poll: the
// routine goes on at once. So waiting allocates nothing once the stacks are warm. A wait whose
// routine is stopped goes back onto its stack too.
class BetterWaitForSeconds {
public:
    BetterWaitForSeconds() = delete;

    static constexpr std::size_t POOL_INITIAL_SIZE = 5;

    struct Pools;

    // A wait until a deadline on one of the two clocks, polled by the routine scheduler.
    class TimedWait : public PolledWait {
    public:
        // Handed out by reference only: a copy would go back onto the stack in its place.
        TimedWait(const TimedWait&) = delete;
        TimedWait& operator=(const TimedWait&) = delete;

        // Seconds on the wait's clock; the wait ends once the clock has reached it.
        double waitUntil = 0.0;

        // Polls once: false (and back onto its stack) once the clock has reached waitUntil,
        // within Time::kWaitToleranceNs.
        bool KeepWaiting() override;
        // Its routine was stopped: back onto its stack.
        void Abandoned() override;

        bool await_ready() { return !KeepWaiting(); }
        void await_suspend(std::coroutine_handle<RoutinePromise> self) { Poll{*this}.await_suspend(self); }
        void await_resume() const noexcept {}

        // Sets the deadline `seconds` from now on the wait's clock and marks the wait handed out.
        void Arm(const Time& clock, float seconds);

    protected:
        TimedWait(Pools& pools, bool realtime) : _pools(pools), _realtime(realtime) {}

    private:
        std::int64_t NowNanos() const;
        void ReturnToStack();

        Pools& _pools;
        std::int64_t _deadlineNanos = 0;  // the deadline in whole ticks of the clock, as the clock counts
        const Time* _clock = nullptr;
        bool _realtime;
        bool _handedOut = false;  // guards against going back onto the stack twice
    };

    // Game-time wait: the clock is the game time.
    class WaitForSeconds final : public TimedWait {
    public:
        explicit WaitForSeconds(Pools& pools) : TimedWait(pools, false) {}
    };

    // Real-time wait: the clock is the real time since start-up, whatever the time scale.
    class WaitForSecondsRealtime final : public TimedWait {
    public:
        explicit WaitForSecondsRealtime(Pools& pools) : TimedWait(pools, true) {}
    };

    // The per-engine stacks and the objects they hand out.
    struct Pools {
        Pools();
        Pools(const Pools&) = delete;
        Pools& operator=(const Pools&) = delete;

        std::vector<std::unique_ptr<WaitForSeconds>> gameOwned;
        std::vector<std::unique_ptr<WaitForSecondsRealtime>> realOwned;
        std::vector<WaitForSeconds*> waitForSecondsStack;
        std::vector<WaitForSecondsRealtime*> waitForSecondsRealtimeStack;
    };

    // A wait of `seconds` of game time, from now.
    static WaitForSeconds& Wait(float seconds);
    // A wait of `seconds` of real time, from now.
    static WaitForSecondsRealtime& WaitRealtime(float seconds);

    // How many wait objects of each kind this engine has made, and how many are on the stacks.
    static std::size_t GameWaitsMade();
    static std::size_t RealtimeWaitsMade();
    static std::size_t GameWaitsPooled();
    static std::size_t RealtimeWaitsPooled();
};

}  // namespace blush
