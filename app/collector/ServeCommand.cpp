#include "app/collector/ServeCommand.h"

#include <fmt/format.h>

#include <memory>
#include <ostream>

#include "app/collector/CollectorCommand.h"
#include "app/collector/CollectorConfig.h"
#include "app/collector/CollectorStore.h"
#include "app/host/CommandLine.h"
#include "app/host/CommonOptions.h"
#include "engine/core/Printable.h"

namespace blush::collector {

namespace {

constexpr int kLongestDelayMs = 600000;

// The rates as the command line reads them; FaultOptions holds them as doubles.
struct Rates {
    float fail = 0.0f;
    float drop = 0.0f;
};

CommandLine ServeCommandLine(ServeOptions& options, Rates& rates) {
    FaultOptions& faults = options.server.faults;
    CommandLine line;
    line.Add(
            WholeOption("--port", "N",
                        "the port to listen on; 0: any free one, printed at the start (default: 0)",
                        options.server.port, 0, 65535, "a port number from 0 to 65535"))
        .Add(TextOption("--host", "HOST", "the address to listen on (default: 127.0.0.1)",
                        options.server.host))
        .Add(TextOption("--db", "FILE|URL",
                        "the SQLite database, created when missing (default: vesk-collector.db),\n"
                        "or a PostgreSQL database: postgresql://USER@HOST:PORT/NAME",
                        options.database))
        .Add(PathOption("--config", "FILE",
                        "the configuration: the apps served and the init answers (default:\n"
                        "share/blush/collector/collector.json of the installation, else\n"
                        "collector/collector.json in the game's assets folder)",
                        options.config))
        .Add(NumberOption("--fail-rate", "R",
                          "0 to 1: the share of requests answered 500, not stored (default: 0)",
                          rates.fail, 0.0f, 1.0f, "a number from 0 to 1"))
        .Add(NumberOption("--drop-rate", "R",
                          "0 to 1: the share of requests whose connection is closed without an\n"
                          "answer, not stored (default: 0)",
                          rates.drop, 0.0f, 1.0f, "a number from 0 to 1"))
        .Add(WholeOption(
            "--delay", "MS", "milliseconds each answer waits (default: 0)", faults.delayMs, 0,
            kLongestDelayMs,
            fmt::format("a whole number of milliseconds from 0 to {}", kLongestDelayMs)))
        .Add(SeedOption(faults.seed, "the seed of the failures' and drops' generator"))
        .Add(FlagOption("--fail-init",
                        "let init requests fail and drop too (default: they are exempt)",
                        faults.failInit));
    return line;
}

}  // namespace

ServeOptionsParse ParseServeOptions(const std::vector<std::string>& args) {
    ServeOptionsParse result;
    Rates rates;
    result.error = ServeCommandLine(result.options, rates).Parse(args, result.options.help);
    if (result.Ok() && static_cast<double>(rates.fail) + static_cast<double>(rates.drop) > 1.0)
        result.error = fmt::format("--fail-rate and --drop-rate add up to more than 1 ({} + {})",
                                   rates.fail, rates.drop);
    result.options.server.faults.failRate = rates.fail;
    result.options.server.faults.dropRate = rates.drop;
    return result;
}

std::string ServeUsage() {
    ServeOptions unused;
    Rates rates;
    return "usage: vesk-collector serve [options]\n"
           "Receives the analytics SDK's requests over HTTP and stores them in a SQLite or "
           "PostgreSQL\n"
           "database. Point the game at it with --vesk-url http://127.0.0.1:PORT; its page at\n"
           "http://127.0.0.1:PORT/ shows the report live. SIGINT or SIGTERM stops it.\n"
           "\n"
           "options:\n" +
           ServeCommandLine(unused, rates).OptionLines() +
           "\n"
           "exit codes: 0 stopped by a signal, 1 could not start (configuration, database or "
           "address),\n"
           "2 bad options\n";
}

int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::function<void()>& waitForStop) {
    const ServeOptionsParse parsed = ParseServeOptions(args);
    if (!parsed.Ok()) {
        err << "vesk-collector serve: " << parsed.error << "\n\n" << ServeUsage();
        return kCollectorBadOptions;
    }
    const ServeOptions& options = parsed.options;
    if (options.help) {
        out << ServeUsage();
        return kCollectorDone;
    }
    const auto fail = [&](const std::string& message) {
        // The configuration's and the database's texts may be anything.
        err << "vesk-collector serve: " << PrintableText(message) << '\n';
        return kCollectorFailed;
    };
    std::string error;
    const auto configFile = FindCollectorConfig(options.config, error);
    if (!configFile)
        return fail(error);
    auto config = CollectorConfig::Load(*configFile, error);
    if (!config)
        return fail(error);
    const std::unique_ptr<CollectorStore> store = CollectorStore::Open(options.database, error);
    if (!store)
        return fail(error);

    CollectorServer server(*store, std::move(*config), options.server);
    if (!server.Start(error))
        return fail(error);
    out << "vesk-collector: listening on " << server.Url() << std::endl;
    waitForStop();
    server.Stop();
    return kCollectorDone;
}

}  // namespace blush::collector
