#include "app/collector/ReportCommand.h"

#include <memory>
#include <ostream>

#include "app/collector/CollectorCommand.h"
#include "app/collector/CollectorStore.h"
#include "app/collector/ReportFigures.h"
#include "app/collector/ReportJson.h"
#include "app/collector/ReportText.h"
#include "app/host/CommandLine.h"
#include "app/host/CommonOptions.h"
#include "engine/core/Printable.h"

namespace blush::collector {

namespace {

CommandLine ReportCommandLine(ReportOptions& options) {
    CommandLine line;
    line.Add(TextOption("--db", "FILE|URL",
                        "the database the collector stored into: a SQLite file (default:\n"
                        "vesk-collector.db) or a postgresql:// URL",
                        options.database))
        .Add(TextOption("--app", "ID", "only the requests of this app id (default: every app)",
                        options.app))
        .Add(FlagOption("--json", "write one JSON object instead of text", options.json));
    return line;
}

}  // namespace

std::string ReportUsage() {
    ReportOptions unused;
    return "usage: vesk-collector report [options]\n"
           "Sums up what the collector stored: requests, installs, sessions, the level funnel, "
           "custom\n"
           "events, frame-rate and error reports, revenue and resends.\n"
           "\n"
           "options:\n" +
           ReportCommandLine(unused).OptionLines() +
           "\n"
           "exit codes: 0 written, 1 the database is missing or cannot be read, 2 bad options\n";
}

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ReportOptions options;
    const std::string problem = ReportCommandLine(options).Parse(args, options.help);
    if (!problem.empty()) {
        err << "vesk-collector report: " << problem << "\n\n" << ReportUsage();
        return kCollectorBadOptions;
    }
    if (options.help) {
        out << ReportUsage();
        return kCollectorDone;
    }
    std::string error;
    const std::unique_ptr<CollectorStore> store =
        CollectorStore::OpenForReading(options.database, error);
    const auto rows = store ? store->Requests(options.app, error) : std::nullopt;
    if (!rows) {
        err << "vesk-collector report: " << PrintableText(error) << '\n';
        return kCollectorFailed;
    }
    const ReportFigures figures = ReportFigures::Compute(*rows, options.app);
    out << (options.json ? ReportJson(figures) : ReportText(figures));
    return kCollectorDone;
}

}  // namespace blush::collector
