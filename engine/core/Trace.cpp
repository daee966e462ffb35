#include "engine/core/Trace.h"

namespace blush {

Trace::Trace() = default;

Trace::~Trace() = default;

void Trace::Event(std::string_view name, std::vector<std::string> args) {
    if (!Enabled()) return;
    Write({"event", {{"name", std::string(name)}, {"args", std::move(args)}}});
}

void Trace::Scene(std::string_view name, std::string_view op) {
    if (!Enabled()) return;
    Write({"scene", {{"name", std::string(name)}, {"op", std::string(op)}}});
}

void Trace::Http(std::string_view url, long status, std::size_t bytes, std::int32_t tryCount) {
    if (!Enabled()) return;
    Write({"http",
           {{"url", std::string(url)},
            {"status", static_cast<std::int64_t>(status)},
            {"bytes", static_cast<std::int64_t>(bytes)},
            {"try", static_cast<std::int64_t>(tryCount)}}});
}

void Trace::Native(std::string_view call, std::vector<std::string> args) {
    if (!Enabled()) return;
    Write({"native", {{"call", std::string(call)}, {"args", std::move(args)}}});
}

void Trace::Haptic(std::string_view type) {
    if (!Enabled()) return;
    Write({"haptic", {{"effect", std::string(type)}}});
}

// Has no Enabled test of its own, so a caller with costly fields should test first.
void Trace::Write(TraceRecord record) { _sinks.Invoke(record); }

// Dropping the returned Subscription runs its release action, so the caller must hold or detach it
// for the sink to go on listening.
Subscription Trace::AddSink(std::function<void(const TraceRecord&)> sink) { return _sinks.Add(std::move(sink)); }

}  // namespace blush
