/*
 * Collects the names of the trace's `event` records in a growing list, so that Mark can hand out a
 * position in it and Since can search from there.
 */
#include "app/host/AutoplayEvents.h"

#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace blush {

AutoplayEvents::AutoplayEvents(Engine& engine)
    : _sink(engine.Tracing().AddSink([this](const TraceRecord& record) {
          if (record.type != "event") return;
          for (const auto& [field, value] : record.fields) {
              if (field != "name") continue;
              if (const auto* name = std::get_if<std::string>(&value)) _names.push_back(*name);
              return;
          }
      })) {}

bool AutoplayEvents::Since(std::int64_t mark, std::string_view name) const {
    // A mark of 2 skips the names at 0 and 1; a negative mark searches from the start.
    for (std::size_t i = mark < 0 ? 0 : static_cast<std::size_t>(mark); i < _names.size(); ++i) {
        if (_names[i] == name) return true;
    }
    return false;
}

}  // namespace blush
