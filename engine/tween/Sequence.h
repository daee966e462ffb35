#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace blush {

// A tween made of other tweens and callbacks placed on one timeline. It plays like any tween
// (from the next frame on, once, auto-killed when complete; sequences run linearly unless
// given an ease), and drives its steps itself: a step writes its value only while the playhead
// is on it or past it, later steps win over earlier ones on the same value, and a step's start
// value is taken when the playhead first reaches it. Steps join before the sequence first
// plays; a tween that has started, or belongs to another sequence, is refused with an error.
// Callbacks fire when the playhead passes them going forward.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(Tween tween) : Tween(std::move(tween)) {}

    // A new, empty sequence, playing.
    static Sequence Create();

    // Places the tween at the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Places the tween where the last placed step starts, so the two play together.
    Sequence& Join(const Tween& tween);
    // Places the tween `atPosition` seconds into the timeline.
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
    // Adds seconds of nothing at the end.
    Sequence& AppendInterval(float seconds);
    // Adds seconds of nothing at the start, moving every step later.
    Sequence& PrependInterval(float seconds);

private:
    bool Editable(TweenCore*& core, const char* operation) const;
};

}  // namespace blush
