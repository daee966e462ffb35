/*
 * Passes a named event and its arguments to the current engine's tracing.
 */
#include "game/flow/GameTrace.h"

#include "engine/core/Engine.h"

namespace blush {

void TraceGameEvent(std::string_view name, std::vector<std::string> args) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Tracing().Event(name, std::move(args));
}

}  // namespace blush
