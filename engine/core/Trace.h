#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/ListenerList.h"

namespace blush {

using TraceValue = std::variant<std::int64_t, double, bool, std::string, std::vector<std::string>>;

// One reported happening: its type ("event", "scene", "http", "native", "haptic", ...) and its
// fields in order.
struct TraceRecord {
    std::string type;
    std::vector<std::pair<std::string, TraceValue>> fields;
};

// Where a run reports what a tester would want to see in order: events of the game, scene
// loads, HTTP calls, native calls, haptics. The headless host writes the records to its trace;
// with no sink attached, reporting costs one test.
class Trace {
public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool Enabled() const { return !_sinks.Empty(); }

    // A raise of a game event: "StartMakeUp", "InGameUI.OnLevelStart".
    void Event(std::string_view name, std::vector<std::string> args = {});
    // op: "loaded" or "unloaded".
    void Scene(std::string_view name, std::string_view op);
    // A finished HTTP exchange: the URL (the caller leaves out anything secret), the status (0
    // without a response), the bytes of the response body and the try count (0: none).
    void Http(std::string_view url, long status, std::size_t bytes, std::int32_t tryCount);
    void Native(std::string_view call, std::vector<std::string> args = {});
    void Haptic(std::string_view type);
    void Write(TraceRecord record);

    [[nodiscard]] Subscription AddSink(std::function<void(const TraceRecord&)> sink);

private:
    ListenerList<void(const TraceRecord&)> _sinks;
};

}  // namespace blush
