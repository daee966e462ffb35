// The game's executable. Its commands arrive as the game grows: `play` (the window), `sim` (a
// scene run headless from a script) and `autoplay` (a bot plays levels headless).
#include <cstdio>
#include <cstring>

namespace {

int Usage(std::FILE* out) {
    std::fputs(
        "usage: blush <command> [options]\n"
        "\n"
        "commands:\n"
        "  play       play the game in a window\n"
        "  sim        run a scene headless from a script and write a trace\n"
        "  autoplay   let a bot play levels headless and print its progress\n",
        out);
    return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(stderr);
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) return Usage(stdout);
    if (std::strcmp(command, "play") == 0 || std::strcmp(command, "sim") == 0 ||
        std::strcmp(command, "autoplay") == 0) {
        std::fprintf(stderr,
                     "blush %s: not built yet. The engine core is in place; the scenes, the headless "
                     "host and the window come next.\n",
                     command);
        return 3;
    }
    std::fprintf(stderr, "blush: unknown command \"%s\"\n", command);
    return Usage(stderr);
}
