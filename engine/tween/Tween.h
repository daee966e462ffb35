#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenId.h"

namespace blush {

class AnimationCurve;
class Object;
struct TweenCore;
struct TweenLink;
class TweenManager;

// A handle to a tween (or a sequence) of the current engine's TweenManager. A tween plays as
// soon as it is made, from the next frame on, on game time with the library's default ease,
// once, and is killed when it completes. The handle turns inert once the tween is killed:
// every setting and control is then ignored and every query answers as for a dead tween, so a
// handle can be kept and used without checks. Settings return the handle for chaining.
//
// Callbacks (each runs under the engine's guard; an exception is logged and the tween goes on):
//  - OnStart: once, when it first plays, after its delay;
//  - OnUpdate: after each step that wrote a value;
//  - OnStepComplete: at the end of each loop;
//  - OnComplete: when all loops are done (or Complete is called with callbacks);
//  - OnKill: when it is killed, by Kill or after completing with auto-kill.
class Tween {
public:
    // An inert handle: a tween that is already over. Settings and controls on it do nothing.
    Tween() = default;
    Tween(std::shared_ptr<TweenLink> link, std::uint32_t slot, std::uint32_t generation);

    // A tween of a value from what `getter` returns when the tween starts to `endValue` over
    // `duration` seconds, writing each step through `setter`. Ints are rounded to the nearest.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    const Vector2& endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    const Vector3& endValue, float duration);
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                    const Vector4& endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
                    const Color& endValue, float duration);

    // Not killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop, or of all loops (infinite when endless); 0 when inert.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the delay, all loops or the current one only.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    bool IsRelative() const;
    float TimeScale() const;

    Tween& SetEase(Ease ease);
    // Back eases only: how far they overshoot (1.70158 by default).
    Tween& SetEase(Ease ease, float overshoot);
    // Eased progress from linear progress, both 0 to 1 at the ends.
    Tween& SetEase(std::function<float(float)> ease);
    // The curve's value at each linear progress from 0 to 1 (the curve is copied).
    Tween& SetEase(const AnimationCurve& curve);
    // `loops` runs (-1: endless; 0 counts as 1) repeating as `loopType` says.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Waits this many seconds (of the tween's clock) before starting; once, not per loop.
    Tween& SetDelay(float seconds);
    Tween& SetId(const TweenId& id);
    // The object the tween animates, for Kill and Complete by target; the tween stops when it
    // is destroyed. Shortcuts set it themselves.
    Tween& SetTarget(Object* target);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Values written are rounded to whole numbers (not colours or rotations).
    Tween& SetSnapping(bool snapping = true);
    // true: advances on real time, ignoring the time scale; false: on game time (the default).
    Tween& SetUpdate(bool realTime);
    // The tween's own speed factor, multiplying its clock (1 by default; negative counts as 0).
    Tween& SetTimeScale(float timeScale);
    // false: it stays alive when complete, so it can be restarted (kill it when done).
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Play();
    void Pause();
    void TogglePause();
    // Back to the start values, playing from the start (with its delay again unless told not).
    void Restart(bool includeDelay = true);
    // Stops it where it is (OnKill runs); with `complete`, first completes it with callbacks.
    void Kill(bool complete = false);
    // Jumps to the end value (an endless tween: the end of its current loop) and completes;
    // `withCallbacks` runs OnComplete (and OnUpdate, OnStepComplete) as it does.
    void Complete(bool withCallbacks = true);

    // For a timed routine: `co_await tween.AwaitCompletion();` resumes once the tween completed
    // or was killed (at once when the handle is inert); AwaitKill only once it was killed.
    PollOwned AwaitCompletion() const;
    PollOwned AwaitKill() const;

    // The tween's state, or none when the handle is inert.
    TweenCore* Core() const;
    bool operator==(const Tween& other) const;

protected:
    TweenManager* Manager() const;
    // Runs `change` on the live state, then keeps a zero-length tween's end value current.
    template <class Change>
    void Modify(Change&& change, bool reconsider);

private:
    std::shared_ptr<TweenLink> _link;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace blush
