#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace blush {

class Component;
class RoutineScheduler;
struct RoutinePromise;

// What a suspended routine waits for.
enum class WaitKind : std::uint8_t {
    None,        // running, finished or stopped
    Ready,       // resumes at the next routine step
    NextFrame,   // resumes in the next frame's routine step
    GameDelay,   // resumes when game time reaches the wake time
    RealDelay,   // resumes when real time reaches the wake time
    Condition,   // resumes when the condition holds
    Polled,      // resumes when the wait object stops waiting
    Routine,     // resumes when the awaited routine ends or is stopped
    EndOfFrame,  // resumes in the frame's last step
};

// A wait object polled once per frame from the frame after it was awaited.
class PolledWait {
public:
    virtual ~PolledWait() = default;
    // True while the routine must keep waiting.
    virtual bool KeepWaiting() = 0;
    // The routine waiting on it was stopped: it will not be polled again.
    virtual void Abandoned() {}
};

// Shared between a running routine and the handles to it; cleared when the routine ends.
struct RoutineLink {
    RoutinePromise* promise = nullptr;
};

// A handle to a started routine: it can be stopped or awaited; empty once the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineLink> link) : _link(std::move(link)) {}
    bool IsRunning() const { return _link && _link->promise; }
    explicit operator bool() const { return IsRunning(); }
    RoutinePromise* Promise() const { return _link ? _link->promise : nullptr; }

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(std::coroutine_handle<RoutinePromise> awaiting);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineLink> _link;
};

// The return type of a timed routine: a C++20 coroutine that co_awaits the waits below, another
// Routine (started as a child of the same owner and stopped with it) or a RoutineHandle.
// Hand it to Component::StartCoroutine (or the scheduler) to run it.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame to the caller.
    Handle Release() { return std::exchange(_handle, nullptr); }

    bool await_ready() const noexcept { return !_handle; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> awaiting);
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

struct RoutinePromise {
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> self) noexcept;
        void await_resume() const noexcept {}
    };

    Routine get_return_object() {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::coroutine_handle<RoutinePromise> Handle() {
        return std::coroutine_handle<RoutinePromise>::from_promise(*this);
    }

    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::shared_ptr<RoutineLink> link;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool ownsChild = false;
    std::int64_t waitFrame = 0;  // the wait is not checked before the frame after this one
    std::int64_t wakeNs = 0;
    std::function<bool()> condition;  // resumes when it returns true
    PolledWait* polled = nullptr;
    std::unique_ptr<PolledWait> ownedPolled;
    RoutinePromise* child = nullptr;         // the routine this one awaits
    RoutinePromise* continuation = nullptr;  // the routine awaiting this one
    std::exception_ptr error;
};

// Waits `seconds` of game time (scaled).
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) const;
    void await_resume() const noexcept {}
};

// Resumes in this frame's last step (the next frame's, when awaited during that step).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) const;
    void await_resume() const noexcept {}
};

// Resumes once `condition` returns true, checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self);
    void await_resume() const noexcept {}
};

// Resumes once `condition` returns false, checked once per frame from the next frame on.
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self);
    void await_resume() const noexcept {}
};

// Awaits a wait object that lives at least as long as the wait (a local of the routine).
struct Poll {
    PolledWait& wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) const;
    void await_resume() const noexcept {}
};

// Awaits a wait object that the routine hands over.
struct PollOwned {
    std::unique_ptr<PolledWait> wait;
    bool await_ready() const noexcept { return !wait; }
    void await_suspend(std::coroutine_handle<RoutinePromise> self);
    void await_resume() const noexcept {}
};

}  // namespace blush
