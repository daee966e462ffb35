#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenLane.h"
#include "engine/tween/TweenLink.h"

namespace blush {

class Engine;
class Object;

// The tweens of one engine (Engine::Statics): a pool of tween states reused once killed, and
// the frame's tween step, which advances every playing tween (running float tweens on a fast
// lane of compact entries, see TweenLane, everything else through the general path). A tween made in frame N advances
// from frame N+1 on. A tween whose target object is destroyed is killed at its next step
// without writing to it and without any callback. Operations by id or target act on top-level
// tweens (not on the steps inside sequences) and return how many tweens they reached.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager, attached to its tween step on first use.
    static TweenManager& Current();

    // Kill: stop where they are (OnKill runs); with `complete`, first jump to the end
    // (OnComplete runs).
    int Kill(const TweenId& id, bool complete = false);
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    // Complete: jump to the end value (endless tweens: the end of the current loop) and finish;
    // without `withCallbacks` no OnUpdate, OnStepComplete or OnComplete runs. Auto-killed
    // tweens are then killed (OnKill runs).
    int Complete(const TweenId& id, bool withCallbacks = true);
    int Complete(const Object& target, bool withCallbacks = true);
    int Play(const TweenId& id);
    int Play(const Object& target);
    int Pause(const TweenId& id);
    int Pause(const Object& target);
    // Whether a live top-level tween has that id or target (playing only, when asked).
    bool IsTweening(const TweenId& id, bool playingOnly = false) const;
    bool IsTweening(const Object& target, bool playingOnly = false) const;

    // Live top-level tweens and sequences.
    std::size_t ActiveCount() const;
    // Tween states allocated so far (live or waiting for reuse).
    std::size_t PoolSize() const { return _slotCount; }

    // The frame's tween step.
    void Update();

    // ---- Used by the tween layer ----

    // A fresh top-level tween state, playing, on the library's default ease. A negative or
    // non-finite duration is logged and taken as 0.
    TweenCore& Create(float duration);
    // Finishes making a tween: a zero-length one writes its end value now. Returns its handle.
    Tween Launch(TweenCore& core);
    // The live state of a handle, brought up to date (off the fast lane), or none.
    TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation);
    Tween HandleOf(TweenCore& core) const;
    // Call after changing a setting that changes the value a tween writes, its length or its
    // place; keeps a zero-length tween's written end value up to date.
    void Reconsider(TweenCore& core);

    void Kill(TweenCore& core, bool complete);
    void Complete(TweenCore& core, bool withCallbacks);
    // Killed without any callback (its target is gone, or it threw).
    void KillSilently(TweenCore& core);
    void Play(TweenCore& core);
    void Restart(TweenCore& core, bool includeDelay);
    // Places `child` on `sequence`'s timeline at `start` seconds; false (logged) when the child
    // cannot join (already started, already nested, the sequence itself or one containing it).
    bool Nest(TweenCore& sequence, TweenCore& child, double start);

private:
    static constexpr std::size_t kBlockSize = 256;

    void Attach(Engine& engine);
    TweenCore& Slot(std::size_t index) const;
    // The general path of one top-level tween's step.
    void StepRoot(TweenCore& core, double gameDelta, double realDelta, std::int64_t frame);
    // Puts a top-level tween on the fast lane when nothing but its ease and its write is due in
    // its next steps.
    void Promote(TweenCore& core);
    // Takes it off the lane, writing its elapsed time back.
    void Demote(TweenCore& core);
    void CompactRoots();
    void Advance(TweenCore& core, double gameDelta, double realDelta);
    void Finish(TweenCore& core);
    void MarkDead(TweenCore& core);
    void ApplyAtCreation(TweenCore& core);
    void Recycle();
    // Runs `action` on the core, logging and killing the tween when its values throw.
    template <class Action>
    void Guarded(TweenCore& core, const char* where, Action&& action);
    template <class Match, class Action>
    int ForEachRoot(Match&& match, Action&& action);

    Engine* _engine = nullptr;
    std::shared_ptr<TweenLink> _link;
    Subscription _step;
    std::vector<std::unique_ptr<TweenCore[]>> _blocks;
    std::size_t _slotCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<TweenCore*> _released;  // killed; reused after the next tween step
    std::vector<TweenCore*> _roots;     // top-level tweens in creation order
    std::vector<TweenLane> _lanes;      // one per root, same order
    bool _rootsDirty = false;
};

}  // namespace blush
