#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace blush {

class Engine;

// The command line of `blush play`.
struct PlayOptions {
    int width = 720;
    int height = 1280;
    // --size was given: the window opens at that size instead of fitting the desktop.
    bool sizeGiven = false;
    std::filesystem::path assetsFolder;  // empty: found as FindAssetsFolder says
    std::filesystem::path dataFolder;    // empty: see RunPlay
    std::string scene;                   // empty: the project's first scene
    std::string screenshot;              // empty: none
    std::string script;                  // empty: none; "-": standard input
    double maxSeconds = 600.0;           // game seconds a script may take
    std::uint32_t seed = 0;              // the engine's random seed
    bool verbose = false;                // echo information lines too, not only warnings and errors
    bool debug = false;                  // the game's debug controls are on (--debug)
    std::string veskUrl;                // --vesk-url; empty: the SDK's own settings
    bool help = false;

    // A script or a screenshot makes the run scripted (see RunPlay).
    bool Scripted() const { return !screenshot.empty() || !script.empty(); }
};

// The options, or the first error ("--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192,
// such as 720x1280, got \"x\"").
struct PlayOptionsParse {
    PlayOptions options;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Exit codes of `blush play`.
inline constexpr int kPlaySucceeded = 0;
inline constexpr int kPlayScriptFailed = 1;  // script error, timed-out `until`, time limit
inline constexpr int kPlayBadOptions = 2;    // bad command line, unreadable script, unwritable screenshot
inline constexpr int kPlayNotStarted = 3;    // no scene to load, or the load failed
inline constexpr int kPlayNoDisplay = 4;     // no display, or no window or OpenGL 3.3 context
// Stopped by signal N (SIGINT, SIGTERM, SIGHUP) in the blush executable: StopExitCode(N), 128 + N
// (app/host/StopSignals.h).

// Parses the words after "play". Options take their value as the next word or after '='.
PlayOptionsParse ParsePlayOptions(const std::vector<std::string>& args);

// The help of `blush play`.
std::string PlayUsage();

// Builds the first scene in code in place of the scene load (tests, benchmarks).
using PlaySetup = std::function<void(Engine&)>;

// Runs `blush play` with the words after "play".
//
// Played: the engine runs on the real-time clock with this machine's device facts and wall
// clock; the data folder is --data or the desktop's (DataFolder::DefaultRoot); the window fits
// the desktop unless --size is given; it runs until Escape, the window is closed or the game
// quits.
//
// Scripted (--script or --screenshot): as `blush sim` does, a fixed 1/60 s step, the fixed
// device profile and a fresh data folder unless --data; the screen is --size exactly (an
// offscreen frame the window shows scaled); the script runs through SimHost (without one, a
// single frame), then the last frame is written to --screenshot as a PNG file.
//
// Returns the exit code; messages go to `err`, the help to `out`.
int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const PlaySetup& setup = {});

// The window module beside blush (the bare name NativeLibrary opens: libblush-window.so) and its
// one entry point, of type PlayEntryPoint.
inline constexpr const char* kWindowModuleName = "blush-window";
inline constexpr const char* kPlayEntryPointName = "BlushPlayMain";

}  // namespace blush

extern "C" {
// Runs `blush play` with the `argc` words after "play" (argv[0] is the first of them), the help
// on standard output and messages on standard error, as RunPlay; returns its exit code.
using PlayEntryPoint = int(int argc, const char* const* argv);
[[gnu::visibility("default")]] PlayEntryPoint BlushPlayMain;
}
