/*
 * Builds value tweens and implements the handle through which callers query, set up and control a
 * tween. A handle holds no tween state of its own: it keeps a link to the manager plus a slot and
 * a generation, and looks the live TweenCore up again at each call. Settings go through Modify,
 * which edits the core in place, while Play, Restart, Kill and Complete hand the core to the
 * TweenManager. When the lookup gives null, settings and controls do nothing and queries answer
 * false, 0 or null.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenLink.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenWait.h"

namespace blush {

namespace {

// Takes a new core from the current manager, fills in its driver and only then launches it, so
// Launch is given a core whose driver is settled.
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                     float duration) {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(duration);
    auto& driver = core.driver.emplace<ValueDriver<T>>();
    driver.getter = std::move(getter);
    driver.setter = std::move(setter);
    driver.endValue = endValue;
    // Tests the driver's members, because the parameters were moved from above and no longer tell
    // whether a callable was given.
    if (!driver.getter || !driver.setter) {
        Engine::Current().Log().Error(
            "Tween::To needs a getter and a setter; the tween does nothing");
        // Replacing the alternative destroys the ValueDriver, so `driver` must not be used from
        // here on. The core is still launched, so the caller gets a handle back to chain settings
        // on.
        core.driver.emplace<std::monostate>();
    }
    return manager.Launch(core);
}

}  // namespace

Tween::Tween(std::shared_ptr<TweenLink> link, std::uint32_t slot, std::uint32_t generation)
    : _link(std::move(link)), _slot(slot), _generation(generation) {}

// Lambdas on float or int convert to the std::function types of both this overload and the int
// one, so the type of `endValue` decides between them: 5 picks int, 5.0f picks float.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                float duration) {
    return MakeValueTween<int>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                const Vector2& endValue, float duration) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                const Vector3& endValue, float duration) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                const Vector4& endValue, float duration) {
    return MakeValueTween<Vector4>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter,
                const Color& endValue, float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}

// Null for a default-made handle, which has no link, and also when the link's own manager pointer
// is null.
TweenManager* Tween::Manager() const {
    return _link ? _link->manager : nullptr;
}

TweenCore* Tween::Core() const {
    TweenManager* manager = Manager();
    return manager ? manager->Resolve(_slot, _generation) : nullptr;
}

// Compares identity, not state: two handles to the same tween stay equal after it is killed, and
// two default handles are equal (null manager, slot 0, generation 0).
bool Tween::operator==(const Tween& other) const {
    return Manager() == other.Manager() && _slot == other._slot && _generation == other._generation;
}

// Runs `change` before returning, so the lambdas may capture the caller's parameters by reference.
// Settings that can alter the written value (ease, loops, delay, relative, snapping) pass true for
// `reconsider`; id, target, clock, auto-kill and callbacks pass false.
template <class Change>
void Tween::Modify(Change&& change, bool reconsider) {
    TweenCore* core = Core();
    if (!core)
        return;
    change(*core);
    if (reconsider)
        Manager()->Reconsider(*core);
}

// ---- Queries ---------------------------------------------------------------------------------

bool Tween::IsActive() const {
    return Core() != nullptr;
}

// A completed tween that is kept alive counts as not playing, whatever its `playing` flag says.
bool Tween::IsPlaying() const {
    const TweenCore* core = Core();
    return core && core->playing && !core->complete;
}

bool Tween::IsComplete() const {
    const TweenCore* core = Core();
    return core && core->complete;
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* core = Core();
    if (!core)
        return 0.0f;
    return includeLoops ? static_cast<float>(core->LoopsLength()) : core->duration;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* core = Core();
    if (!core)
        return 0.0f;
    // A zero-length loop has no progress to single out, so the total is returned for it as well.
    if (includeLoops || core->duration <= 0.0f)
        return static_cast<float>(core->elapsed);
    // Works in double and narrows last to keep precision over many loops. With duration 2, elapsed
    // 5 and completedLoops 2 this gives 5 - 2 * 2 = 1 second into the third loop.
    return static_cast<float>(core->elapsed -
                              static_cast<double>(core->completedLoops) * core->duration);
}

int Tween::CompletedLoops() const {
    const TweenCore* core = Core();
    return core ? core->completedLoops : 0;
}

int Tween::Loops() const {
    const TweenCore* core = Core();
    return core ? core->loops : 0;
}

float Tween::Delay() const {
    const TweenCore* core = Core();
    return core ? core->delay : 0.0f;
}

bool Tween::IsRelative() const {
    const TweenCore* core = Core();
    return core && core->relative;
}

float Tween::TimeScale() const {
    const TweenCore* core = Core();
    return core ? core->timeScale : 0.0f;
}

// ---- Settings --------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, Easing::kDefaultOvershoot);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    Modify(
        [&](TweenCore& core) {
            core.ease = ease;
            core.overshoot = overshoot;
            // A custom ease set earlier has to be dropped together with its flag, or the named
            // ease would not replace it.
            core.customEase = nullptr;
            core.hasCustomEase = false;
        },
        true);
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    Modify(
        [&](TweenCore& core) {
            // Read before the move, which leaves `ease` in an unspecified state. An empty function
            // turns the custom ease off and leaves core.ease as it was.
            core.hasCustomEase = static_cast<bool>(ease);
            core.customEase = std::move(ease);
        },
        true);
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    return SetEase([curve](float t) { return curve.Evaluate(t); });
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    Modify(
        [&](TweenCore& core) {
            // Normalises the count: -3 becomes -1 (endless), 0 becomes 1 and 4 stays 4.
            core.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            core.loopType = loopType;
            // A nested tween may not be endless, so for it -1 ends up as a single run.
            if (core.nested && core.loops < 0)
                core.loops = 1;
        },
        true);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    Modify(
        [&](TweenCore& core) {
            // Once the tween has started its delay is fixed, unless it was started by being
            // applied at creation.
            if (core.started && !core.appliedAtCreation)
                return;
            // NaN, infinite and negative values become 0. delayDone has to follow the new delay:
            // it is true for 0 and false for 1.5.
            core.delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
            core.delayDone = core.delay <= 0.0f;
        },
        true);
    return *this;
}

Tween& Tween::SetId(const TweenId& id) {
    Modify([&](TweenCore& core) { core.id.Assign(id); }, false);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    Modify(
        [&](TweenCore& core) {
            core.target = target;
            // Kept in step with the pointer, so passing null leaves the tween without a target.
            core.hasTarget = target != nullptr;
        },
        false);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    Modify([&](TweenCore& core) { core.relative = relative; }, true);
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    Modify([&](TweenCore& core) { core.snapping = snapping; }, true);
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    Modify([&](TweenCore& core) { core.realTime = realTime; }, false);
    return *this;
}

Tween& Tween::SetTimeScale(float timeScale) {
    Modify(
        [&](TweenCore& core) {
            // NaN, infinite and negative factors become 0, which holds the tween's clock still
            // instead of running it backwards.
            core.timeScale = std::isfinite(timeScale) && timeScale > 0.0f ? timeScale : 0.0f;
        },
        false);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    Modify([&](TweenCore& core) { core.autoKill = autoKill; }, false);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    Modify([&](TweenCore& core) { core.onStart = std::move(callback); }, false);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    Modify(
        [&](TweenCore& core) {
            // The flag is taken before the move for the same reason as in SetEase.
            core.hasOnUpdate = static_cast<bool>(callback);
            core.onUpdate = std::move(callback);
        },
        false);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    Modify([&](TweenCore& core) { core.onStepComplete = std::move(callback); }, false);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    Modify([&](TweenCore& core) { core.onComplete = std::move(callback); }, false);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    Modify([&](TweenCore& core) { core.onKill = std::move(callback); }, false);
    return *this;
}

// ---- Control ---------------------------------------------------------------------------------

void Tween::Play() {
    if (TweenCore* core = Core())
        Manager()->Play(*core);
}

// Clears only the flag; elapsed time and delay stay as they are, so Play can carry on from the
// same point.
void Tween::Pause() {
    if (TweenCore* core = Core())
        core->playing = false;
}

void Tween::TogglePause() {
    // A complete tween that is still alive is not playing, so toggling it calls Play.
    if (IsPlaying()) {
        Pause();
    } else {
        Play();
    }
}

void Tween::Restart(bool includeDelay) {
    if (TweenCore* core = Core())
        Manager()->Restart(*core, includeDelay);
}

void Tween::Kill(bool complete) {
    if (TweenCore* core = Core())
        Manager()->Kill(*core, complete);
}

void Tween::Complete(bool withCallbacks) {
    if (TweenCore* core = Core())
        Manager()->Complete(*core, withCallbacks);
}

// An inert handle gives an empty wait and allocates no TweenWait. The flag handed to TweenWait is
// what separates this from AwaitKill: false also ends the wait on completion, true on the kill
// alone.
PollOwned Tween::AwaitCompletion() const {
    if (!IsActive())
        return PollOwned{nullptr};
    return PollOwned{std::make_unique<TweenWait>(*this, false)};
}

PollOwned Tween::AwaitKill() const {
    if (!IsActive())
        return PollOwned{nullptr};
    return PollOwned{std::make_unique<TweenWait>(*this, true)};
}

}  // namespace blush
