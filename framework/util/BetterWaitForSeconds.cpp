#include "framework/util/BetterWaitForSeconds.h"

#include "engine/core/Engine.h"

namespace blush {

namespace {

BetterWaitForSeconds::Pools& PoolsOf(Engine& engine) { return engine.Statics<BetterWaitForSeconds::Pools>(); }

// Takes a wait from the stack, or makes one; the stack keeps room for every wait made, so
// pushing one back never allocates.
template <class W>
W& Take(BetterWaitForSeconds::Pools& pools, std::vector<std::unique_ptr<W>>& owned, std::vector<W*>& stack) {
    if (stack.empty()) {
        owned.push_back(std::make_unique<W>(pools));
        // Sized by all waits made, not by those idle: when a sixth is made, room for 6 is
        // reserved, so all six can come back.
        stack.reserve(owned.size());
        return *owned.back();
    }
    W* wait = stack.back();
    stack.pop_back();
    return *wait;
}

}  // namespace

BetterWaitForSeconds::Pools::Pools() {
    gameOwned.reserve(POOL_INITIAL_SIZE);
    realOwned.reserve(POOL_INITIAL_SIZE);
    waitForSecondsStack.reserve(POOL_INITIAL_SIZE);
    waitForSecondsRealtimeStack.reserve(POOL_INITIAL_SIZE);
    for (std::size_t i = 0; i < POOL_INITIAL_SIZE; ++i) {
        gameOwned.push_back(std::make_unique<WaitForSeconds>(*this));
        waitForSecondsStack.push_back(gameOwned.back().get());
        realOwned.push_back(std::make_unique<WaitForSecondsRealtime>(*this));
        waitForSecondsRealtimeStack.push_back(realOwned.back().get());
    }
}

void BetterWaitForSeconds::TimedWait::Arm(const Time& clock, float seconds) {
    _clock = &clock;
    _handedOut = true;
    // The length as the decimal it reads as, in whole nanoseconds as the clocks count: 0.3f is a
    // little over 0.3 and must not make a wait on a 1/60 s step one frame late.
    _deadlineNanos = Time::Later(NowNanos(), Time::ToNanos(Time::FromFloat(seconds)));
    waitUntil = static_cast<double>(_deadlineNanos) / Time::kNanosPerSecond;
}

std::int64_t BetterWaitForSeconds::TimedWait::NowNanos() const {
    if (!_clock) return 0;
    return _realtime ? _clock->RealNanos() : _clock->GameNanos();
}

bool BetterWaitForSeconds::TimedWait::KeepWaiting() {
    if (!_handedOut) return false;
    if (!Time::Reached(NowNanos(), _deadlineNanos)) return true;
    ReturnToStack();
    return false;
}

void BetterWaitForSeconds::TimedWait::Abandoned() {
    if (_handedOut) ReturnToStack();
}

void BetterWaitForSeconds::TimedWait::ReturnToStack() {
    _handedOut = false;
    if (_realtime) {
        _pools.waitForSecondsRealtimeStack.push_back(static_cast<WaitForSecondsRealtime*>(this));
    } else {
        _pools.waitForSecondsStack.push_back(static_cast<WaitForSeconds*>(this));
    }
}

// The time runs from this call, not from the co_await, so a wait taken early has already used up
// part of its time.
BetterWaitForSeconds::WaitForSeconds& BetterWaitForSeconds::Wait(float seconds) {
    Engine& engine = Engine::Current();
    Pools& pools = PoolsOf(engine);
    WaitForSeconds& wait = Take(pools, pools.gameOwned, pools.waitForSecondsStack);
    wait.Arm(engine.Clock(), seconds);
    return wait;
}

BetterWaitForSeconds::WaitForSecondsRealtime& BetterWaitForSeconds::WaitRealtime(float seconds) {
    Engine& engine = Engine::Current();
    Pools& pools = PoolsOf(engine);
    WaitForSecondsRealtime& wait = Take(pools, pools.realOwned, pools.waitForSecondsRealtimeStack);
    wait.Arm(engine.Clock(), seconds);
    return wait;
}

std::size_t BetterWaitForSeconds::GameWaitsMade() { return PoolsOf(Engine::Current()).gameOwned.size(); }

std::size_t BetterWaitForSeconds::RealtimeWaitsMade() { return PoolsOf(Engine::Current()).realOwned.size(); }

// Waits made minus waits pooled gives those still out, including any whose routine was stopped.
std::size_t BetterWaitForSeconds::GameWaitsPooled() { return PoolsOf(Engine::Current()).waitForSecondsStack.size(); }

std::size_t BetterWaitForSeconds::RealtimeWaitsPooled() {
    return PoolsOf(Engine::Current()).waitForSecondsRealtimeStack.size();
}

}  // namespace blush
