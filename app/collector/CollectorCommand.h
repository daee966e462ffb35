#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace blush::collector {

// Exit codes of `vesk-collector serve` and `vesk-collector report`.
inline constexpr int kCollectorDone = 0;
inline constexpr int kCollectorFailed = 1;  // serve: could not start; report: no database to read
inline constexpr int kCollectorBadOptions = 2;  // a bad command line, or no command

// Runs `vesk-collector` with the words after the program's name: "serve" (which calls
// `waitForStop` while it serves, see RunServeCommand) or "report", each with its options; a
// missing or unknown command prints the usage to `err` and returns kCollectorBadOptions.
int RunCollector(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::function<void()>& waitForStop);

}  // namespace blush::collector
