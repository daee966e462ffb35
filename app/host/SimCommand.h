#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace blush {

class Engine;
class SimHost;

// The command line of `blush sim`.
struct SimOptions {
    std::string script;                   // the script file (SCRIPT or --script); "-": standard input
    std::string scene;                    // empty: the project's first scene
    std::filesystem::path assetsFolder;   // empty: found as FindAssetsFolder says
    std::filesystem::path dataFolder;     // empty: a fresh temporary folder, removed afterwards
    std::string traceFile;                // empty: no trace; "-": standard output
    double step = 1.0 / 60.0;             // seconds per frame
    std::optional<std::int64_t> epochMs;  // wall clock start (UTC ms); empty: the engine's default
    std::uint32_t seed = 0;
    int width = 720;
    int height = 1280;
    double maxSeconds = 600.0;  // game seconds the script may take
    bool verbose = false;       // echo information lines too, not only warnings and errors
    bool debug = false;         // the game's debug controls are on (--debug)
    std::string veskUrl;       // --vesk-url; empty: the SDK's own settings
    bool help = false;
};

// The options, or the first error ("--dt needs a number of seconds above 0, got \"x\"").
struct SimOptionsParse {
    SimOptions options;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Exit codes of `blush sim`.
inline constexpr int kSimSucceeded = 0;
inline constexpr int kSimScriptFailed = 1;  // script error, timed-out `until`, time limit passed
inline constexpr int kSimBadOptions = 2;    // bad command line, unreadable script or trace file
inline constexpr int kSimNotStarted = 3;    // no scene to load, the load failed, or no engine
// Stopped by signal N (SIGINT, SIGTERM, SIGHUP) in the blush executable: StopExitCode(N), 128 + N
// (app/host/StopSignals.h).

// Parses the words after "sim". Options take their value as the next word or after '='
// ("--dt 0.02", "--dt=0.02"); the script is the one word that is not an option, or --script.
SimOptionsParse ParseSimOptions(const std::vector<std::string>& args);

// The help of `blush sim`: one line per option, then the exit codes.
std::string SimUsage();

// Builds the first scene in code in place of the scene load (tests, tools); it may set the
// host's locator.
using SimSetup = std::function<void(Engine&, SimHost&)>;

// Runs `blush sim` with the words after "sim": parses the options and the script, creates the
// engine, writes the trace, loads the scene (or calls `setup`) and runs the script. The help and
// a trace to "-" go to `out`, messages to `err`; the engine's log echo stays on standard error.
// Returns the exit code.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SimSetup& setup = {});

}  // namespace blush
