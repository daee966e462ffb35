#include "app/collector/ReportText.h"

#include <fmt/format.h>

#include "app/collector/TextTable.h"

namespace blush::collector {

namespace {

using Align = TextTable::Align;

std::string Optional(const std::optional<double>& value) {
    return value ? FigureText(*value) : "-";
}

// One line of a cell: control characters (the line ends of a stack trace) become spaces.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return text;
}

std::string Section(const std::string& title, const TextTable& table) {
    return "\n" + title + "\n" + (table.Empty() ? std::string("  (none)\n") : table.Render());
}

}  // namespace

std::string FigureText(double value) {
    return fmt::format("{}", ReportFigures::Rounded(value));
}

std::string ReportText(const ReportFigures& report) {
    std::string out =
        report.app.empty() ? "report for every app\n" : "report for the app " + report.app + "\n";

    TextTable requests({{"endpoint", Align::Left}, {"stored"}, {"resends"}});
    for (const auto& count : report.requests)
        requests.Add({count.endpoint, std::to_string(count.stored), std::to_string(count.resends)});
    out += Section("requests", requests);

    out += fmt::format("\ninstalls: {}\n", report.installs);
    out += fmt::format("\nsessions: {} (median {} s, total {} s)\n", report.sessions.count,
                       Optional(report.sessions.medianSeconds),
                       FigureText(report.sessions.totalSeconds));

    TextTable levels({{"level"},
                      {"started"},
                      {"completed"},
                      {"failed"},
                      {"quit"},
                      {"median tries"},
                      {"median seconds"}});
    for (const auto& level : report.levels) {
        levels.Add({std::to_string(level.level), std::to_string(level.started),
                    std::to_string(level.completed), std::to_string(level.failed),
                    std::to_string(level.quit), Optional(level.medianTryCount),
                    Optional(level.medianDuration)});
    }
    out += Section("levels (median tries and seconds of the completions)", levels);

    TextTable events({{"type", Align::Left}, {"count"}});
    for (const auto& event : report.events)
        events.Add({OneLine(event.type), std::to_string(event.count)});
    out += Section("custom events", events);

    TextTable rates(
        {{"level"}, {"critical_fps"}, {"lowest fps"}, {"low_avg_fps"}, {"lowest average"}});
    for (const auto& rate : report.frameRates) {
        rates.Add({std::to_string(rate.level), std::to_string(rate.criticalCount),
                   Optional(rate.lowestCritical), std::to_string(rate.lowAverageCount),
                   Optional(rate.lowestAverage)});
    }
    out += Section("frame rate", rates);

    TextTable errors({{"count"}, {"kind", Align::Left}, {"text", Align::Left}});
    for (const auto& error : report.errors)
        errors.Add({std::to_string(error.count), error.kind, OneLine(error.text)});
    out += Section("errors", errors);

    TextTable revenue(
        {{"type", Align::Left}, {"currency", Align::Left}, {"count"}, {"with amount"}, {"sum"}});
    for (const auto& entry : report.revenue) {
        revenue.Add({OneLine(entry.type), OneLine(entry.currency), std::to_string(entry.count),
                     std::to_string(entry.withAmount), FigureText(entry.sum)});
    }
    out += Section("revenue", revenue);

    out += fmt::format("\nresends: {} ({} bodies)\n", report.resends, report.resentBodies);
    return out;
}

}  // namespace blush::collector
