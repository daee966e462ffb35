#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace blush {

class Engine;
struct LogMessage;
struct TraceRecord;

// Writes what a run reports as JSON lines: every record of the engine's Trace, every log line
// ("log": level, text) and every write of a stored setting ("pref": key, value; a deletion has
// the value ""). Each line is one compact object whose first fields are "frame" (the frame count),
// "time" (game seconds) and "real" (unscaled seconds), then "type" and the record's fields in
// order. Texts that are not valid UTF-8 have their bad bytes replaced by U+FFFD; numbers that are
// not finite are written as null. Listens from construction until destruction.
class TraceWriter {
public:
    // `out` must outlive the writer; each line is flushed as it is written.
    TraceWriter(Engine& engine, std::ostream& out);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Replaces every occurrence of `text` in the texts written by `placeholder`, so that paths
    // which differ between runs (a fresh data folder) keep traces comparable. Empty texts are
    // ignored.
    void Mask(std::string text, std::string placeholder);

    std::int64_t LinesWritten() const { return _lines; }

    // Writes one record now (what the engine's trace sink calls).
    void Write(const TraceRecord& record);
    // Writes log lines that came before the writer (Engine::StartupLog) as "log" records.
    void WriteLog(const std::vector<LogMessage>& lines);

private:
    std::string Masked(std::string text) const;

    Engine& _engine;
    std::ostream& _out;
    std::vector<std::pair<std::string, std::string>> _masks;
    std::int64_t _lines = 0;
    Subscription _traceSink;
    Subscription _logListener;
    Subscription _prefListener;
};

}  // namespace blush
