/*
 * Ends a polled wait on its predicate or its time limit; an empty predicate waits out the limit.
 */
#include "framework/util/WaitUntilWithTimeout.h"

#include "engine/core/Engine.h"

namespace blush {

bool WaitUntilWithTimeout::KeepWaiting() {
    _elapsedTime += Engine::Current().Clock().DeltaTime();
    if (_elapsedTime > _timeoutTime) return false;
    return !(_predicate && _predicate());
}

}  // namespace blush
