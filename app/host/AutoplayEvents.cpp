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
    const std::int64_t first = mark - _forgotten;
    for (std::size_t i = first < 0 ? 0 : static_cast<std::size_t>(first); i < _names.size(); ++i) {
        if (_names[i] == name) return true;
    }
    return false;
}

void AutoplayEvents::Forget() {
    _forgotten += static_cast<std::int64_t>(_names.size());
    _names.clear();
}

}  // namespace blush
