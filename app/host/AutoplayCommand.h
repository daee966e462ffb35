#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/host/AutoplayBot.h"

namespace blush {

// The command line of `blush autoplay`.
struct AutoplayOptions {
    int levels = 1;
    float skill = 1.0f;
    std::uint32_t seed = 0;               // the bot's draws and the engine's random seed
    std::filesystem::path assetsFolder;   // empty: found as FindAssetsFolder says
    std::filesystem::path dataFolder;     // empty: a fresh temporary folder, removed afterwards
    std::string traceFile;                // empty: no trace; "-": standard output
    std::optional<std::int64_t> epochMs;  // the wall clock's start (UTC ms); empty: the engine's default
    int width = 720;                      // the screen in pixels
    int height = 1280;
    double maxSeconds = 0.0;              // game seconds the run may take; 0: 300 per level
    bool echoLog = true;                  // echo the game's warnings and errors to standard error
    bool verbose = false;                 // echo its information lines too
    bool debug = false;                   // the game's debug controls are on (--debug)
    bool store = false;                   // shop after each won level (--store)
    std::string veskUrl;                 // --vesk-url; empty: the SDK's own settings
    bool help = false;
};

// The options, or the first error ("--skill needs a number from 0 to 1, got \"2\"").
struct AutoplayOptionsParse {
    AutoplayOptions options;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// How a run ended: the exit code, the message when it did not succeed, what the bot saw and
// the game time the run took.
struct AutoplayRun {
    int exitCode = 0;
    std::string message;
    std::vector<AutoplayLevelResult> levels;
    double gameSeconds = 0.0;
};

// Exit codes of `blush autoplay`.
inline constexpr int kAutoplayPlayed = 0;
inline constexpr int kAutoplayStuck = 1;       // the bot could not go on: a wait or the run's limit passed
inline constexpr int kAutoplayBadOptions = 2;  // bad command line or trace file
inline constexpr int kAutoplayNotStarted = 3;  // no first scene could be loaded
// Stopped by signal N (SIGINT, SIGTERM, SIGHUP) in the blush executable: StopExitCode(N), 128 + N
// (app/host/StopSignals.h).

// Game seconds a run may take per level asked for, unless --max-seconds says otherwise.
inline constexpr double kAutoplaySecondsPerLevel = 300.0;

// Parses the words after "autoplay"; options take their value as the next word or after '='.
AutoplayOptionsParse ParseAutoplayOptions(const std::vector<std::string>& args);

// The help of `blush autoplay`: one line per option, then the exit codes.
std::string AutoplayUsage();

// Plays: creates the engine (simulated clock, the fixed device profile), writes the trace when
// asked, loads the project's first scene and lets the bot play. Progress lines go to `out`,
// messages to `err`.
AutoplayRun RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

// Runs `blush autoplay` with the words after "autoplay"; returns the exit code.
int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace blush
