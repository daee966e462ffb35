#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace blush {

// A routine's wait for a tween: over once the tween has completed or been killed (or, when
// `untilKilled`, only once it has been killed). An inert handle does not wait.
class TweenWait final : public PolledWait {
public:
    TweenWait(Tween tween, bool untilKilled)
        : _tween(std::move(tween)), _untilKilled(untilKilled) {}
    bool KeepWaiting() override;

private:
    Tween _tween;
    bool _untilKilled;
};

}  // namespace blush
