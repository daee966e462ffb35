#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;

// A repeating callback: runs an action every interval seconds, a given number of times or
// endlessly, on game time or real time, found and stopped by a text id. Each timer is driven
// by a TimerHook on a scene object of its own ("Timer Object " + id), made with the timer and
// destroyed when it ends. The live timers are per engine.
//
// Each frame the hook subtracts the frame's duration from the time left; once it is 0 or less
// the timer ends if no firings are left, else it runs the action, counts one firing and adds
// the base interval (the overshoot carries over; at most one firing per frame). A timer with
// iteration N > 0 fires N times and ends one interval after its last firing; with 0 it ends at
// its first expiry without firing; a negative count fires forever.
class Timer {
public:
    // Calls OnUpdate once per frame while it is set.
    class TimerHook final : public Component {
    public:
        std::function<void()> OnUpdate;

        void Update() override;
    };

    // The per-run state: the live timers in creation order.
    struct Statics {
        std::vector<std::shared_ptr<Timer>> _timers;
        bool _isInited = false;
    };

    // The full form: ends the live timers of the same id first when stopAllWithSameID; with
    // triggerImmediately runs the action at once (before the hook object exists) and counts
    // one firing. The hook and the live list keep the timer alive; hold the result only to
    // retune it.
    static std::shared_ptr<Timer> Create(std::function<void()> action, float interval,
                                         std::string functionID, bool stopAllWithSameID,
                                         bool useUnscaledDeltaTime, std::int32_t iteration = -1,
                                         bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(std::function<void()> action, float interval,
                                         std::int32_t iteration = -1,
                                         bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(std::function<void()> action, float interval,
                                         std::string functionID, std::int32_t iteration = -1,
                                         bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(std::function<void()> action, float interval,
                                         bool useUnscaledTime, std::string functionID,
                                         std::int32_t iteration = -1,
                                         bool triggerImmediately = false);
    // The same; lets a literal id pick this form rather than (iteration, triggerImmediately).
    static std::shared_ptr<Timer> Create(std::function<void()> action, float interval,
                                         bool useUnscaledTime, const char* functionID,
                                         std::int32_t iteration = -1,
                                         bool triggerImmediately = false);
    static std::shared_ptr<Timer> Create(std::function<void()> action, float interval,
                                         std::string functionID, bool stopAllWithSameID,
                                         std::int32_t iteration = -1,
                                         bool triggerImmediately = false);

    // Ends the oldest live timer with that id.
    static void StopTimer(const std::string& name);
    // Ends every live timer with that id.
    static void StopAllTimers(const std::string& name);
    static bool IsFuncActive(const std::string& name);
    // Takes the timer off the live list; its hook object stays and keeps stepping it.
    static void RemoveTimer(const Timer& timer);

    // Sets the time left until the next firing, in seconds.
    void SkipIntervalTo(float interval);
    // The period added after each firing, in seconds.
    void SetBaseInterval(float baseInterval);
    float GetBaseInterval() const { return baseInterval; }
    // Takes the timer off the live list and destroys its hook object if it still exists.
    void DestroySelf();

    float GetInterval() const { return interval; }
    // Firings left; negative: endless.
    std::int32_t GetIteration() const { return iteration; }
    const std::string& GetFunctionID() const { return functionID; }
    bool UsesUnscaledDeltaTime() const { return useUnscaledDeltaTime; }
    GameObject* GetHookObject() const { return hookObject.Get(); }

private:
    // Only Create makes timers (through std::make_shared, which needs a public constructor).
    struct Key {
        explicit Key() = default;
    };

public:
    Timer(Key, Ref<GameObject> hook, std::string id, std::function<void()> callback,
          std::int32_t count, bool unscaled, float period);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    static Statics& State();
    // The per-frame step that the hook runs.
    void Step();

    Ref<GameObject> hookObject;
    float interval;
    float baseInterval;
    bool useUnscaledDeltaTime;
    std::int32_t iteration;
    std::string functionID;
    std::function<void()> action;
};

}  // namespace blush
