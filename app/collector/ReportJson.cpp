#include "app/collector/ReportJson.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string_view>

#include "app/collector/JsonMembers.h"

namespace blush::collector {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

using json::Member;
using json::Value;

// A list of objects, one per item, whose members `members(item)` writes.
template <class Items, class Members>
void List(Writer& writer, const char* name, const Items& items, Members members) {
    writer.Key(name);
    writer.StartArray();
    for (const auto& item : items) {
        writer.StartObject();
        members(item);
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace

std::string ReportJson(const ReportFigures& report) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();

    writer.Key("app");
    if (report.app.empty())
        writer.Null();
    else
        Value(writer, report.app);

    List(writer, "requests", report.requests, [&](const ReportFigures::EndpointCount& count) {
        Member(writer, "endpoint", count.endpoint);
        Member(writer, "stored", count.stored);
        Member(writer, "resends", count.resends);
    });

    Member(writer, "installs", report.installs);

    writer.Key("sessions");
    writer.StartObject();
    Member(writer, "count", report.sessions.count);
    Member(writer, "median_seconds", report.sessions.medianSeconds);
    Member(writer, "total_seconds", report.sessions.totalSeconds);
    writer.EndObject();

    List(writer, "levels", report.levels, [&](const ReportFigures::Level& level) {
        Member(writer, "level", level.level);
        Member(writer, "started", level.started);
        Member(writer, "completed", level.completed);
        Member(writer, "failed", level.failed);
        Member(writer, "quit", level.quit);
        Member(writer, "median_try_count", level.medianTryCount);
        Member(writer, "median_duration", level.medianDuration);
    });

    List(writer, "events", report.events, [&](const ReportFigures::TypeCount& event) {
        Member(writer, "type", event.type);
        Member(writer, "count", event.count);
    });

    List(writer, "frame_rate", report.frameRates, [&](const ReportFigures::FrameRate& rate) {
        Member(writer, "level", rate.level);
        Member(writer, "critical_fps", rate.criticalCount);
        Member(writer, "lowest_critical_fps", rate.lowestCritical);
        Member(writer, "low_avg_fps", rate.lowAverageCount);
        Member(writer, "lowest_avg_fps", rate.lowestAverage);
    });

    List(writer, "errors", report.errors, [&](const ReportFigures::ErrorLine& error) {
        Member(writer, "kind", error.kind);
        Member(writer, "text", error.text);
        Member(writer, "count", error.count);
    });

    List(writer, "revenue", report.revenue, [&](const ReportFigures::Revenue& entry) {
        Member(writer, "type", entry.type);
        Member(writer, "currency", entry.currency);
        Member(writer, "count", entry.count);
        Member(writer, "with_amount", entry.withAmount);
        Member(writer, "sum", entry.sum);
    });

    writer.Key("resends");
    writer.StartObject();
    Member(writer, "total", report.resends);
    Member(writer, "bodies", report.resentBodies);
    writer.EndObject();

    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace blush::collector
