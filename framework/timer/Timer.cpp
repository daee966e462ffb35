/*
 * Runs callbacks on a countdown driven by scene objects. The short Create overloads fill in
 * defaults and end in the full one, which builds the hook object, binds Step to it and lists the
 * timer. From then on TimerHook::Update calls Step, which counts down, fires the action, or ends
 * the timer through DestroySelf. A timer has two owners, the live list and the hook's closure, and
 * lookups by id see only the list.
 */
#include "framework/timer/Timer.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace blush {

void Timer::TimerHook::Update() {
    // Calling an empty std::function throws, and OnUpdate is empty until Create has assigned it.
    if (OnUpdate)
        OnUpdate();
}

// Both intervals start at the same period, so the first regular firing comes one full period after
// creation.
Timer::Timer(Key, Ref<GameObject> hook, std::string id, std::function<void()> callback,
             std::int32_t count, bool unscaled, float period)
    : hookObject(std::move(hook)),
      interval(period),
      baseInterval(period),
      useUnscaledDeltaTime(unscaled),
      iteration(count),
      functionID(std::move(id)),
      action(std::move(callback)) {}

Timer::Statics& Timer::State() {
    return Engine::Current().Statics<Statics>();
}

std::shared_ptr<Timer> Timer::Create(std::function<void()> action, float interval,
                                     std::string functionID, bool stopAllWithSameID,
                                     bool useUnscaledDeltaTime, std::int32_t iteration,
                                     bool triggerImmediately) {
    Statics& state = State();
    state._isInited = true;
    // Done before the new timer is listed, so it cannot end the timer being created.
    if (stopAllWithSameID)
        StopAllTimers(functionID);
    // This firing uses up one of the count: with 3 the action runs now and twice more on the
    // countdown. With 1 it runs only now, yet the timer stays listed until its first interval has
    // passed.
    if (triggerImmediately) {
        if (action)
            action();
        // Stops at the lowest value, since decrementing it would be signed overflow; the count
        // stays negative and so endless.
        if (iteration > INT32_MIN)
            --iteration;
    }
    // The name is built before functionID is moved into the timer below.
    GameObject* object = GameObject::Create("Timer Object " + functionID);
    TimerHook* hook = object->AddComponent<TimerHook>();
    auto timer =
        std::make_shared<Timer>(Key(), Ref<GameObject>(object), std::move(functionID),
                                std::move(action), iteration, useUnscaledDeltaTime, interval);
    // The hook shares ownership: a timer taken off the live list keeps stepping while its
    // hook object lives.
    hook->OnUpdate = [timer] { timer->Step(); };
    State()._timers.push_back(timer);
    return timer;
}

std::shared_ptr<Timer> Timer::Create(std::function<void()> action, float interval,
                                     std::int32_t iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, std::string(), false, false, iteration,
                  triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(std::function<void()> action, float interval,
                                     std::string functionID, std::int32_t iteration,
                                     bool triggerImmediately) {
    return Create(std::move(action), interval, std::move(functionID), false, false, iteration,
                  triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(std::function<void()> action, float interval,
                                     bool useUnscaledTime, std::string functionID,
                                     std::int32_t iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, std::move(functionID), false, useUnscaledTime,
                  iteration, triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(std::function<void()> action, float interval,
                                     bool useUnscaledTime, const char* functionID,
                                     std::int32_t iteration, bool triggerImmediately) {
    // A null id becomes an empty one, because building a std::string from a null pointer is
    // undefined.
    return Create(std::move(action), interval, std::string(functionID ? functionID : ""), false,
                  useUnscaledTime, iteration, triggerImmediately);
}

std::shared_ptr<Timer> Timer::Create(std::function<void()> action, float interval,
                                     std::string functionID, bool stopAllWithSameID,
                                     std::int32_t iteration, bool triggerImmediately) {
    return Create(std::move(action), interval, std::move(functionID), stopAllWithSameID, false,
                  iteration, triggerImmediately);
}

void Timer::StopTimer(const std::string& name) {
    const std::vector<std::shared_ptr<Timer>>& timers = State()._timers;
    const auto found = std::find_if(
        timers.begin(), timers.end(),
        [&](const std::shared_ptr<Timer>& timer) { return timer->functionID == name; });
    if (found == timers.end())
        return;
    // Holds its own share, because DestroySelf erases the list's pointer and invalidates the
    // iterator.
    const std::shared_ptr<Timer> timer = *found;
    timer->DestroySelf();
}

void Timer::StopAllTimers(const std::string& name) {
    // A copy: each DestroySelf changes the live list.
    const std::vector<std::shared_ptr<Timer>> timers = State()._timers;
    for (const std::shared_ptr<Timer>& timer : timers) {
        if (timer->functionID == name)
            timer->DestroySelf();
    }
}

// Also true between the last firing and the end: a timer with count 1 and interval 2 s fires at
// about 2 s and stays listed until about 4 s.
bool Timer::IsFuncActive(const std::string& name) {
    const std::vector<std::shared_ptr<Timer>>& timers = State()._timers;
    return std::any_of(timers.begin(), timers.end(), [&](const std::shared_ptr<Timer>& timer) {
        return timer->functionID == name;
    });
}

// Compares addresses, not ids, since several timers may share an id. A timer that is not listed is
// ignored, so DestroySelf may come after RemoveTimer.
void Timer::RemoveTimer(const Timer& timer) {
    std::vector<std::shared_ptr<Timer>>& timers = State()._timers;
    const auto found =
        std::find_if(timers.begin(), timers.end(),
                     [&](const std::shared_ptr<Timer>& live) { return live.get() == &timer; });
    if (found != timers.end())
        timers.erase(found);
}

// Changes only the running countdown. With a base of 5, skipping to 1 fires after about 1 s and
// then every 5 s again; zero or less fires at the next step if firings are left.
void Timer::SkipIntervalTo(float newInterval) {
    interval = newInterval;
}

// The running countdown is left as it is; the new period is first added after the next firing.
void Timer::SetBaseInterval(float newBaseInterval) {
    baseInterval = newBaseInterval;
}

void Timer::DestroySelf() {
    RemoveTimer(*this);
    if (GameObject* object = hookObject.Get())
        Destroy(object);
}

void Timer::Step() {
    const Time& clock = Engine::Current().Clock();
    // With 0.2 s left and a base of 1, a frame of 0.5 s gives -0.3, fires and leaves 0.7. After a
    // very long frame the value can stay negative, and the timer then catches up with one firing
    // per frame.
    interval -= useUnscaledDeltaTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    if (interval > 0.0f)
        return;
    // Tested before the action, so a count that has reached zero ends the timer one interval after
    // the last firing.
    if (iteration == 0) {
        DestroySelf();
        return;
    }
    // Runs before the count and the interval change: GetIteration called inside the action still
    // includes this firing, and a value set there with SkipIntervalTo gets the base interval added
    // on top.
    if (action)
        action();
    if (iteration > INT32_MIN)
        --iteration;
    interval += baseInterval;
}

}  // namespace blush
