/*
 * Builds a timeline by placing tweens, callbacks and gaps in a SequenceDriver. Each editing call
 * first asks Editable, then either hands the child to the manager's Nest or changes the items and
 * duration itself. It returns *this for chaining even when nothing was added. The core's duration
 * marks the end of the timeline, which is where Append and AppendCallback place their step.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace blush {

Sequence Sequence::Create() {
    TweenManager& manager = TweenManager::Current();
    TweenCore& core = manager.Create(0.0f);
    core.driver.emplace<SequenceDriver>();
    core.ease = Ease::Linear;
    return Sequence(manager.Launch(core));
}

// Hands back the core through `core` and says whether steps may still be added. A sequence without
// a core is refused silently; the two other refusals are logged under the name in `operation`.
bool Sequence::Editable(TweenCore*& core, const char* operation) const {
    core = Core();
    if (!core)
        return false;
    if (!core->IsSequence()) {
        Engine::Current().Log().Error(std::string("Sequence::") + operation +
                                      " on a tween that is not a sequence");
        return false;
    }
    if (core->started) {
        Engine::Current().Log().Error(std::string("Sequence::") + operation +
                                      ": the sequence has already started; nothing added");
        return false;
    }
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    TweenCore* core = nullptr;
    TweenCore* child = tween.Core();
    if (Editable(core, "Append") && child)
        Manager()->Nest(*core, *child, core->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenCore* core = nullptr;
    TweenCore* child = tween.Core();
    if (Editable(core, "Join") && child) {
        Manager()->Nest(*core, *child, std::get<SequenceDriver>(core->driver).lastStart);
    }
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    TweenCore* core = nullptr;
    TweenCore* child = tween.Core();
    // A negative position is moved to the start of the timeline.
    if (Editable(core, "Insert") && child)
        Manager()->Nest(*core, *child, std::max(0.0f, atPosition));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenCore* core = nullptr;
    if (Editable(core, "AppendCallback"))
        return InsertCallback(core->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    TweenCore* core = nullptr;
    if (!Editable(core, "InsertCallback"))
        return *this;
    const float start = std::max(0.0f, atPosition);
    auto& timeline = std::get<SequenceDriver>(core->driver);
    // lastStart is left alone, so a Join after a callback still uses the start recorded before it.
    timeline.Add(start).callback = std::move(callback);
    // A callback past the end stretches the sequence: placed at 3 seconds in a 2 second one, it
    // makes the duration 3.
    core->SetDuration(std::max(core->duration, start));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* core = nullptr;
    // A negative, zero, infinite or NaN gap is dropped without a log line.
    if (Editable(core, "AppendInterval") && std::isfinite(seconds) && seconds > 0.0f) {
        core->SetDuration(core->duration + seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenCore* core = nullptr;
    if (!Editable(core, "PrependInterval") || !std::isfinite(seconds) || seconds <= 0.0f)
        return *this;
    auto& timeline = std::get<SequenceDriver>(core->driver);
    // Moving every start by the same amount keeps the items sorted; lastStart moves along so that
    // a later Join still lines up.
    for (SequenceItem& item : timeline.items)
        item.start += seconds;
    timeline.lastStart += seconds;
    core->SetDuration(core->duration + seconds);
    return *this;
}

}  // namespace blush
