#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/collector/CollectorServer.h"

namespace blush::collector {

// The command line of `vesk-collector serve`.
struct ServeOptions {
    ServerOptions server;
    std::string database = "vesk-collector.db";  // a SQLite file or a postgresql:// URL
    std::filesystem::path config;  // empty: found as FindCollectorConfig says
    bool help = false;
};

struct ServeOptionsParse {
    ServeOptions options;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Parses the words after "serve"; options take their value as the next word or after '='.
ServeOptionsParse ParseServeOptions(const std::vector<std::string>& args);

std::string ServeUsage();

// Runs `vesk-collector serve` with the words after "serve": loads the configuration, opens the
// database, starts the server, prints "vesk-collector: listening on http://HOST:PORT" to `out`
// (flushed), then calls `waitForStop`, which returns when the service is to end (main waits for
// SIGINT or SIGTERM), and stops the server and closes the database. Returns the exit code
// (CollectorCommand.h).
int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::function<void()>& waitForStop);

}  // namespace blush::collector
