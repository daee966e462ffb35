/*
 * Answers a routine's poll from the tween's handle, ruling out an inactive one before asking
 * whether it has completed.
 */
#include "engine/tween/TweenWait.h"

namespace blush {

bool TweenWait::KeepWaiting() {
    if (!_tween.IsActive())
        return false;
    return _untilKilled || !_tween.IsComplete();
}

}  // namespace blush
