#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace blush {

// Writes an `event` trace line for a raise of one of the game's events (hub events by their
// name, the others as "Class.Event"); nothing without a current engine.
void TraceGameEvent(std::string_view name, std::vector<std::string> args = {});

}  // namespace blush
