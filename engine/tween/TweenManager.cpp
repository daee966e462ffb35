#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/TextForm.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTimeline.h"

namespace blush {

TweenManager::TweenManager() : _link(std::make_shared<TweenLink>()) {
    _link->manager = this;
}

TweenManager::~TweenManager() {
    // Handles share the link and may outlive the manager; clearing the pointer is how they learn
    // it is gone.
    _link->manager = nullptr;
}

TweenManager& TweenManager::Current() {
    Engine& engine = Engine::Current();
    TweenManager& manager = engine.Statics<TweenManager>();
    // `_engine` is null only before the first use, so the step handler is added once.
    if (!manager._engine)
        manager.Attach(engine);
    return manager;
}

void TweenManager::Attach(Engine& engine) {
    _engine = &engine;
    // The handler captures `this`, which stays valid because the manager can be neither copied nor
    // moved.
    _step = engine.AddPhaseHandler(FramePhase::Tweens, [this] { Update(); });
}

TweenCore& TweenManager::Slot(std::size_t index) const {
    // With blocks of 256, slot 300 is entry 44 of block 1. Blocks are separate arrays, so adding
    // one never moves a state that `_roots`, a parent or a sequence item points to.
    return _blocks[index / kBlockSize][index % kBlockSize];
}

TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= _slotCount)
        return nullptr;
    TweenCore& core = Slot(slot);
    if (!core.alive || core.generation != generation)
        return nullptr;
    Demote(core);
    return &core;
}

Tween TweenManager::HandleOf(TweenCore& core) const {
    return Tween(_link, core.slot, core.generation);
}

TweenCore& TweenManager::Create(float duration) {
    std::uint32_t slot = 0;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        if (_slotCount % kBlockSize == 0)
            _blocks.push_back(std::make_unique<TweenCore[]>(kBlockSize));
        slot = static_cast<std::uint32_t>(_slotCount++);
        Slot(slot).slot = slot;
    }
    TweenCore& core = Slot(slot);
    if (!std::isfinite(duration) || duration < 0.0f) {
        _engine->Log().Warning("A tween's duration must be 0 or more seconds, got " +
                               ToText(duration) + "; using 0");
        duration = 0.0f;
    }
    core.alive = true;
    core.playing = true;
    core.SetDuration(duration);
    core.createdFrame = _engine->Clock().FrameCount();
    core.root = static_cast<std::uint32_t>(_roots.size());
    _roots.push_back(&core);
    _lanes.emplace_back();
    return core;
}

Tween TweenManager::Launch(TweenCore& core) {
    // The driver must be in place by now, as a zero-length tween captures its start and writes its
    // end through it here.
    ApplyAtCreation(core);
    return HandleOf(core);
}

// An exception ends this tween alone, without OnKill, and the step goes on with the next one.
// Callers that continue afterwards must check `alive`.
template <class Action>
void TweenManager::Guarded(TweenCore& core, const char* where, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        _engine->Log().Exception(error, where, core.target.Get());
        KillSilently(core);
    } catch (...) {
        _engine->Log().Write(LogType::Exception, "unknown exception", where, core.target.Get());
        KillSilently(core);
    }
}

void TweenManager::ApplyAtCreation(TweenCore& core) {
    // Skips tweens whose first write belongs to a later step: those with a length or a delay,
    // sequences, and steps inside a sequence.
    if (core.nested || core.started || core.IsSequence() || core.duration > 0.0f ||
        core.delay > 0.0f || core.TargetGone()) {
        return;
    }
    Guarded(core, "tween", [&] {
        // Captures without notifying: OnStart, OnUpdate and OnComplete wait for the tween's first
        // step, when callers have had time to set them.
        TweenTimeline::Start(core, false);
        TweenTimeline::ApplyFinal(core);
        core.appliedAtCreation = true;
    });
}

void TweenManager::Reconsider(TweenCore& core) {
    if (core.appliedAtCreation) {
        Guarded(core, "tween", [&] { TweenTimeline::Restore(core); });
        core.appliedAtCreation = false;
        // Clearing `started` makes the next Start capture again, from the restored value and with
        // the changed settings. If the change added a delay, ApplyAtCreation returns early and the
        // start value stays until the delay ends.
        core.started = false;
    }
    // Restore may have thrown, which kills the tween.
    if (core.alive)
        ApplyAtCreation(core);
}

// ---- The tween step --------------------------------------------------------------------------

void TweenManager::Update() {
    const Time& clock = _engine->Clock();
    const std::int64_t frame = clock.FrameCount();
    const double gameDelta = static_cast<double>(clock.DeltaGameNanos()) / Time::kNanosPerSecond;
    const double realDelta = static_cast<double>(clock.DeltaRealNanos()) / Time::kNanosPerSecond;
    // Tweens made during the step are appended and wait for the next frame. Setters and
    // callbacks may make tweens, which can move the lanes: hold no reference across them.
    const std::size_t count = _roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenLane& lane = _lanes[i];
        if (lane.onLane) {
            TweenCore& core = *_roots[i];
            if (!lane.watched || !core.TargetGone()) {
                // What the general path does for a float tween in the middle of its one loop.
                const double elapsed =
                    lane.elapsed + (lane.realTime ? realDelta : gameDelta) * lane.timeScale;
                if (elapsed < static_cast<double>(lane.duration) - TweenTimeline::kTimeEpsilon) {
                    lane.elapsed = elapsed;
                    const float progress = Easing::Evaluate(
                        lane.ease, static_cast<float>(elapsed) * lane.inverseDuration,
                        lane.overshoot);
                    float value = lane.start + lane.change * progress;
                    if (lane.snapping)
                        value = Mathf::Round(value);
                    const std::function<void(float)>& setter = *lane.setter;
                    Guarded(core, "tween step", [&] { setter(value); });
                    continue;
                }
            }
            Demote(core);
        }
        StepRoot(*_roots[i], gameDelta, realDelta, frame);
    }
    if (_rootsDirty)
        CompactRoots();
    Recycle();
}

void TweenManager::StepRoot(TweenCore& core, double gameDelta, double realDelta,
                            std::int64_t frame) {
    if (!core.alive || !core.playing || core.nested || core.createdFrame >= frame)
        return;
    if (core.TargetGone()) {
        KillSilently(core);
        return;
    }
    Guarded(core, "tween step", [&] { Advance(core, gameDelta, realDelta); });
    Promote(core);
}

void TweenManager::Promote(TweenCore& core) {
    if (!core.alive || !core.playing || core.nested || core.complete || !core.started ||
        !core.startNotified || !core.delayDone || core.appliedAtCreation || core.loops != 1 ||
        core.duration <= 0.0f || core.hasCustomEase || core.hasOnUpdate) {
        return;
    }
    const auto* value = std::get_if<ValueDriver<float>>(&core.driver);
    if (!value || !value->setter)
        return;
    TweenLane& lane = _lanes[core.root];
    lane.setter = &value->setter;
    lane.elapsed = core.elapsed;
    lane.duration = core.duration;
    lane.inverseDuration = core.inverseDuration;
    lane.start = value->start;
    lane.change = value->change;
    lane.timeScale = core.timeScale;
    lane.overshoot = core.overshoot;
    lane.ease = core.ease;
    lane.realTime = core.realTime;
    lane.snapping = core.snapping;
    lane.watched = core.hasTarget || core.hasSubject;
    lane.onLane = true;
}

void TweenManager::Demote(TweenCore& core) {
    if (core.nested || core.root >= _roots.size() || _roots[core.root] != &core)
        return;
    TweenLane& lane = _lanes[core.root];
    if (!lane.onLane)
        return;
    core.elapsed = lane.elapsed;
    lane.onLane = false;
}

void TweenManager::CompactRoots() {
    _rootsDirty = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        TweenCore* core = _roots[i];
        if (!core->alive || core->nested)
            continue;
        if (kept != i) {
            _roots[kept] = core;
            _lanes[kept] = _lanes[i];
        }
        core->root = static_cast<std::uint32_t>(kept);
        ++kept;
    }
    _roots.resize(kept);
    _lanes.resize(kept);
}

void TweenManager::Advance(TweenCore& core, double gameDelta, double realDelta) {
    // The time scale applies to the delay as well as to the loops.
    double delta = (core.realTime ? realDelta : gameDelta) * core.timeScale;
    if (!core.delayDone) {
        core.delayElapsed += delta;
        if (core.delayElapsed < core.delay - TweenTimeline::kTimeEpsilon)
            return;
        // Time beyond the delay counts towards the first loop: with a delay of 0.5, 0.4 already
        // waited and a delta of 0.25, the tween starts 0.15 seconds in. The floor of 0 covers a
        // delay that ended within the epsilon.
        delta = std::max(0.0, core.delayElapsed - core.delay);
        core.delayDone = true;
    }
    // The end value written at creation is not written again; this step only runs the callbacks
    // and completes the tween.
    const bool written = core.appliedAtCreation;
    core.appliedAtCreation = false;
    if (!core.startNotified) {
        TweenTimeline::Start(core, true);
        // OnStart may have killed the tween.
        if (!core.alive)
            return;
    }
    core.elapsed = std::min(core.elapsed + delta, core.LoopsLength());
    TweenTimeline::Render(core, core.elapsed, true, !written);
    if (core.alive && core.complete)
        Finish(core);
}

void TweenManager::Finish(TweenCore& core) {
    if (core.autoKill) {
        Kill(core, false);
    } else {
        // Kept alive but stopped: Play ignores a completed tween, while Restart can run it again.
        core.playing = false;
    }
}

void TweenManager::Recycle() {
    // Reset destroys callbacks and drivers, so it waits until the step has finished walking the
    // tweens.
    for (TweenCore* core : _released) {
        // Carries over the generation that MarkDead advanced, so handles to the killed tween
        // cannot match the slot's next one.
        const std::uint32_t generation = core->generation;
        core->Reset();
        core->generation = generation;
        _free.push_back(core->slot);
    }
    _released.clear();
}

// ---- Control ---------------------------------------------------------------------------------

void TweenManager::MarkDead(TweenCore& core) {
    if (!core.alive)
        return;
    Demote(core);
    core.alive = false;
    core.playing = false;
    ++core.generation;
    _released.push_back(&core);
    _rootsDirty = true;
    if (auto* sequence = std::get_if<SequenceDriver>(&core.driver)) {
        for (SequenceItem& item : sequence->items) {
            if (item.tween)
                MarkDead(*item.tween);
        }
    }
}

void TweenManager::KillSilently(TweenCore& core) {
    MarkDead(core);
}

void TweenManager::Kill(TweenCore& core, bool complete) {
    if (!core.alive)
        return;
    if (core.nested) {
        _engine->Log().Warning(
            "A tween inside a sequence is controlled by its sequence; Kill ignored");
        return;
    }
    if (complete) {
        Complete(core, true);
        // An auto-killed tween is already dead here and its OnKill has run; going on would run it
        // twice.
        if (!core.alive)
            return;
    }
    MarkDead(core);
    // Runs after the tween is dead, so a Kill made from within OnKill finds nothing left to do.
    TweenTimeline::Fire(core, core.onKill, "tween OnKill");
}

void TweenManager::Complete(TweenCore& core, bool withCallbacks) {
    if (!core.alive)
        return;
    if (core.nested) {
        _engine->Log().Warning(
            "A tween inside a sequence is controlled by its sequence; Complete ignored");
        return;
    }
    // A completed tween kept alive does not complete or notify a second time.
    if (core.complete)
        return;
    if (core.TargetGone()) {
        KillSilently(core);
        return;
    }
    Guarded(core, "tween Complete", [&] {
        core.delayDone = true;
        const bool written = core.appliedAtCreation;
        core.appliedAtCreation = false;
        TweenTimeline::Start(core, withCallbacks);
        if (!core.alive)
            return;
        // An endless tween has no last value, so Render is told to finish the loop it is in.
        const bool endless = core.EffectiveLoops() < 0;
        if (!endless)
            core.elapsed = core.LoopsLength();
        TweenTimeline::Render(core, core.elapsed, withCallbacks, !written, endless);
        if (!core.alive)
            return;
        // Moves the time to the end of the finished loop: with a duration of 2 and 5 seconds
        // elapsed, loop index 2 ends, three loops are complete and `elapsed` becomes 6.
        if (endless)
            core.elapsed = static_cast<double>(core.completedLoops) * core.duration;
        if (core.complete)
            Finish(core);
    });
}

void TweenManager::Play(TweenCore& core) {
    if (core.alive && !core.nested && !core.complete)
        core.playing = true;
}

void TweenManager::Restart(TweenCore& core, bool includeDelay) {
    if (!core.alive || core.nested)
        return;
    if (core.TargetGone()) {
        KillSilently(core);
        return;
    }
    // `started` and `startNotified` stay set, so a restarted tween keeps the start values it first
    // captured and does not run OnStart again.
    core.elapsed = 0.0;
    core.delayElapsed = 0.0;
    core.delayDone = !includeDelay || core.delay <= 0.0f;
    core.complete = false;
    core.completedLoops = 0;
    core.playing = true;
    // A zero-length tween still waiting for its first step keeps the end value it wrote when made.
    if (!core.appliedAtCreation)
        Guarded(core, "tween Restart", [&] { TweenTimeline::Rewind(core); });
}

bool TweenManager::Nest(TweenCore& sequence, TweenCore& child, double start) {
    const char* refusal = nullptr;
    bool containsSequence = false;
    // Climbs from the sequence through its parents; meeting the child means a cycle, in which
    // MarkDead and the timeline would recurse without end.
    for (const TweenCore* above = &sequence; above; above = above->parent) {
        if (above == &child)
            containsSequence = true;
    }
    if (containsSequence) {
        refusal = "a sequence cannot contain itself";
    } else if (child.nested) {
        refusal = "the tween is already in a sequence";
    } else if (child.started && !child.appliedAtCreation) {
        // A zero-length tween counts as started once it has written its end value, but that write
        // can be undone below, so it may still join.
        refusal = "the tween has already started";
    } else if (sequence.started) {
        refusal = "the sequence has already started";
    }
    if (refusal) {
        _engine->Log().Error(std::string("Cannot add a tween to a sequence: ") + refusal);
        return false;
    }
    // Puts the start value back, so that the child writes only when the timeline reaches it.
    if (child.appliedAtCreation) {
        Guarded(child, "tween", [&] { TweenTimeline::Restore(child); });
        child.appliedAtCreation = false;
        child.started = false;
        if (!child.alive)
            return false;
    }
    if (child.loops < 0) {
        _engine->Log().Warning("An endless tween inside a sequence runs once");
        // An endless child would give the sequence an infinite duration.
        child.loops = 1;
    }
    child.parent = &sequence;
    child.nested = true;
    child.playing = false;
    // The child stays in `_roots` until the next Update removes it; until then the walks skip it
    // by its `nested` flag.
    _rootsDirty = true;
    auto& timeline = std::get<SequenceDriver>(sequence.driver);
    SequenceItem& item = timeline.Add(start);
    item.tween = &child;
    timeline.lastStart = start;
    // The sequence grows to hold the child and never shrinks. A child at 1.5 with a delay of 0.5
    // and two loops of 1 second takes 2.5 seconds, so a 2 second sequence becomes 4 seconds long.
    sequence.SetDuration(
        std::max(sequence.duration, static_cast<float>(start + child.FullLength())));
    return true;
}

// ---- By id and by target ---------------------------------------------------------------------

template <class Match, class Action>
int TweenManager::ForEachRoot(Match&& match, Action&& action) {
    // Callbacks may make or kill tweens: walk the ones that exist now, by index.
    int reached = 0;
    const std::size_t count = _roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *_roots[i];
        if (!core.alive || core.nested || !match(core))
            continue;
        ++reached;
        Demote(core);
        action(core);
    }
    return reached;
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    return ForEachRoot([&](const TweenCore& core) { return core.id == id; },
                       [&](TweenCore& core) { Kill(core, complete); });
}

int TweenManager::Kill(const Object& target, bool complete) {
    // Matches `target` alone, which can differ from the object the tween writes to.
    return ForEachRoot([&](const TweenCore& core) { return core.target.Get() == &target; },
                       [&](TweenCore& core) { Kill(core, complete); });
}

int TweenManager::KillAll(bool complete) {
    return ForEachRoot([](const TweenCore&) { return true; },
                       [&](TweenCore& core) { Kill(core, complete); });
}

int TweenManager::Complete(const TweenId& id, bool withCallbacks) {
    // Completed tweens that were kept alive are left out, so they do not add to the count.
    return ForEachRoot([&](const TweenCore& core) { return core.id == id && !core.complete; },
                       [&](TweenCore& core) { Complete(core, withCallbacks); });
}

int TweenManager::Complete(const Object& target, bool withCallbacks) {
    return ForEachRoot(
        [&](const TweenCore& core) { return core.target.Get() == &target && !core.complete; },
        [&](TweenCore& core) { Complete(core, withCallbacks); });
}

int TweenManager::Play(const TweenId& id) {
    return ForEachRoot([&](const TweenCore& core) { return core.id == id; },
                       [&](TweenCore& core) { Play(core); });
}

int TweenManager::Play(const Object& target) {
    return ForEachRoot([&](const TweenCore& core) { return core.target.Get() == &target; },
                       [&](TweenCore& core) { Play(core); });
}

int TweenManager::Pause(const TweenId& id) {
    // A paused tween is skipped by the step, so its delay stands still too.
    return ForEachRoot([&](const TweenCore& core) { return core.id == id; },
                       [](TweenCore& core) { core.playing = false; });
}

int TweenManager::Pause(const Object& target) {
    return ForEachRoot([&](const TweenCore& core) { return core.target.Get() == &target; },
                       [](TweenCore& core) { core.playing = false; });
}

bool TweenManager::IsTweening(const TweenId& id, bool playingOnly) const {
    return std::any_of(_roots.begin(), _roots.end(), [&](const TweenCore* core) {
        // A completed tween that was not auto-killed still counts unless `playingOnly` is set.
        return core->alive && !core->nested && core->id == id && (!playingOnly || core->playing);
    });
}

bool TweenManager::IsTweening(const Object& target, bool playingOnly) const {
    return std::any_of(_roots.begin(), _roots.end(), [&](const TweenCore* core) {
        return core->alive && !core->nested && core->target.Get() == &target &&
               (!playingOnly || core->playing);
    });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_roots.begin(), _roots.end(),
                      [](const TweenCore* core) { return core->alive && !core->nested; }));
}

}  // namespace blush
