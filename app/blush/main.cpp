// The game's executable: `play` (the window), `sim` (a scene run headless from a script) and
// `autoplay` (a bot plays levels headless). The window is a module beside the executable that
// only `play` opens, so the headless commands never load its libraries (docs/window.md).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "app/host/SimCommand.h"
#include "app/host/StopSignals.h"
#include "app/window/PlayCommand.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeLibrary.h"

namespace {

// Opens the window module from the executable's folder (and nowhere else) and runs `play` in it.
int Play(int argc, const char* const* argv) {
#ifdef BLUSH_WINDOW_MODULE
    blush::Logger log;
    log.SetEcho(nullptr);
    std::string failure;
    const blush::Subscription listening = log.AddListener([&failure](const blush::LogMessage& message) {
        if (message.type != blush::LogType::Info && failure.empty()) failure = message.text;
    });
    // The module stays loaded for the life of the process (NativeLibrary never closes it).
    blush::NativeLibrary module(log, blush::kWindowModuleName);
    if (auto* play = module.Function<PlayEntryPoint>(blush::kPlayEntryPointName)) return play(argc, argv);
    // The loader's line ends by saying what becomes of later calls; here there are none.
    constexpr std::string_view kLaterCalls = "; its calls do nothing";
    if (failure.ends_with(kLaterCalls)) failure.resize(failure.size() - kLaterCalls.size());
    std::fprintf(stderr, "blush play: the window is missing (%s); blush autoplay plays without a window\n",
                 failure.c_str());
#else
    (void)argc;
    (void)argv;
    std::fputs("blush play: this blush was built without the window; blush autoplay plays without one\n", stderr);
#endif
    return blush::kPlayNoDisplay;
}

// The stream alone sets the exit code: help that was asked for goes to stdout and exits with 0,
// while the same text printed for a bad command line goes to stderr and exits with 2.
int Usage(std::FILE* out) {
    std::fputs(
        "usage: blush <command> [options]\n"
        "\n"
        "commands:\n"
        "  play       play the game in a window (blush play --help)\n"
        "  sim        run a scene headless from a script and write a trace (blush sim --help)\n"
        "  autoplay   let a bot play levels headless and print its progress (blush autoplay --help)\n",
        out);
    return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts, so that every thread leaves the stop signals to the watcher.
    blush::WatchStopSignals();
    if (argc < 2)
        return Usage(stderr);
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0)
        return Usage(stdout);
    if (std::strcmp(command, "sim") == 0) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        return blush::RunSim(args, std::cout, std::cerr);
    }
    if (std::strcmp(command, "play") == 0)
        return Play(argc - 2, argv + 2);
    if (std::strcmp(command, "autoplay") == 0) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        return blush::RunAutoplayCommand(args, std::cout, std::cerr);
    }
    std::fprintf(stderr, "blush: unknown command \"%s\"\n", command);
    return Usage(stderr);
}
