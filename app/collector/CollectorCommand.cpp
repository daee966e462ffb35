#include "app/collector/CollectorCommand.h"

#include <ostream>

#include "app/collector/ReportCommand.h"
#include "app/collector/ServeCommand.h"

namespace blush::collector {

namespace {

constexpr const char* kUsage =
    "usage: vesk-collector <command> [options]\n"
    "The development analytics service: it receives what the game's analytics SDK sends.\n"
    "\n"
    "commands:\n"
    "  serve    receive and store the SDK's requests (vesk-collector serve --help)\n"
    "  report   sum up what was stored (vesk-collector report --help)\n";

}  // namespace

int RunCollector(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::function<void()>& waitForStop) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kCollectorDone;
    }
    const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    if (!args.empty() && args[0] == "serve")
        return RunServeCommand(rest, out, err, waitForStop);
    if (!args.empty() && args[0] == "report")
        return RunReportCommand(rest, out, err);
    if (!args.empty())
        err << "vesk-collector: unknown command \"" << args[0] << "\"\n";
    err << kUsage;
    return kCollectorBadOptions;
}

}  // namespace blush::collector
