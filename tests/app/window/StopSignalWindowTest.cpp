// `blush play`, played and scripted, on a virtual display: the first stop signal quits the engine
// through the quit path at the end of a frame, as closing the window does.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/StopSignalSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

struct PlayStopCase {
    const char* name;
    bool scripted;
    int signal;
};

class PlayStopSignal : public ::testing::TestWithParam<PlayStopCase> {};

TEST_P(PlayStopSignal, QuitsThroughTheQuitPath) {
    const PlayStopCase& param = GetParam();
    test::XvfbDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    test::TempFolder folder;
    // --verbose echoes the information lines, the readiness and the saved queue among them.
    std::vector<std::string> args{"play", "--size", "180x320", "--verbose"};
    if (param.scripted)
        args.insert(args.end(), {"--script", test::WriteScript(folder.Path(), "wait 500\n")});
    // Played, the data folder is the desktop's, here one of the test's own. The window's
    // libraries (D-Bus, the graphics driver) keep allocations for the life of the process, which
    // the leak checker of a sanitizer build would report at exit (the test program leaves them
    // out with suppressions of its own; blush has none).
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + (sanitizer ? ":" : "") + "detect_leaks=0";
    test::Child child(folder.Path(), args, false,
                      {"XDG_DATA_HOME=" + (folder.Path() / "xdg").string(), noLeakCheck});
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitUntil([&] { return child.Errors().find("Social SDK: initialised") != std::string::npos; }))
        << child.Errors();

    child.Signal(param.signal);
    const int status = child.Wait();
    const std::string errors = child.Errors();
    EXPECT_EQ(status, 128 + param.signal) << errors.substr(errors.size() > 3000 ? errors.size() - 3000 : 0);
    EXPECT_NE(errors.find(std::string("blush play: stopped by SIG") + sigabbrev_np(param.signal)), std::string::npos)
        << errors;
    // Played, focus is the desktop's to give, which a virtual display without a window manager
    // may never do; scripted, the game has it from the start and loses it as it quits.
    if (param.scripted) {
        EXPECT_NE(errors.find("QUEUE -> {\"queue\":[{\"url\":\"/dev/v1/session"), std::string::npos)
            << "the focus loss of the quit path saves the queue";
    }
    EXPECT_EQ(child.LeftBehind(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(StopSignals, PlayStopSignal,
                         ::testing::Values(PlayStopCase{"Played", false, SIGTERM}, PlayStopCase{"Scripted", true, SIGINT}),
                         [](const ::testing::TestParamInfo<PlayStopCase>& stopCase) {
                             return std::string(stopCase.param.name);
                         });

}  // namespace
}  // namespace blush
