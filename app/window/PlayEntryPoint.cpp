// The window module's entry point: `blush play` calls it once the executable has opened the module.
#include <iostream>
#include <string>
#include <vector>

#include "app/window/PlayCommand.h"

extern "C" int BlushPlayMain(int argc, const char* const* argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return blush::RunPlay(args, std::cout, std::cerr);
}
