#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace blush::collector {

// The command line of `vesk-collector report`.
struct ReportOptions {
    std::string database = "vesk-collector.db";  // a SQLite file or a postgresql:// URL
    std::string app;  // empty: every app
    bool json = false;
    bool help = false;
};

std::string ReportUsage();

// Runs `vesk-collector report` with the words after "report": reads the database and writes the
// report to `out`, as text or as JSON. Returns the exit code (CollectorCommand.h).
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace blush::collector
