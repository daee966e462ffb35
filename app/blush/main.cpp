// The game's executable: `play` (the window), `sim` (a scene run headless from a script) and
// `autoplay` (a bot plays levels headless).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "app/host/SimCommand.h"
#include "app/window/PlayCommand.h"

namespace {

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
    // Without a command word there is no argument to compare, so this check must stay ahead of the
    // read of argv[1].
    if (argc < 2)
        return Usage(stderr);
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0)
        return Usage(stdout);
    if (std::strcmp(command, "sim") == 0) {
        // Drops the program name and the command word: `blush sim a b` has argc 4 and hands on
        // {"a", "b"}. With nothing after the command the range is empty.
        const std::vector<std::string> args(argv + 2, argv + argc);
        return blush::RunSim(args, std::cout, std::cerr);
    }
    if (std::strcmp(command, "play") == 0) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        return blush::RunPlay(args, std::cout, std::cerr);
    }
    if (std::strcmp(command, "autoplay") == 0) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        return blush::RunAutoplayCommand(args, std::cout, std::cerr);
    }
    std::fprintf(stderr, "blush: unknown command \"%s\"\n", command);
    return Usage(stderr);
}
