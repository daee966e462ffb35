#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/WindowHost.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Records the platform notifications only: "F+", "F-", "Q".
class FocusLog : public Component {
public:
    explicit FocusLog(std::vector<std::string>& log) : _log(log) {}
    void OnApplicationFocus(bool focus) override { _log.push_back(focus ? "F+" : "F-"); }
    void OnApplicationQuit() override { _log.push_back("Q"); }

private:
    std::vector<std::string>& _log;
};

// Frames until the log's last entry is `entry` (at most `limit` frames); whether it came.
bool FramesUntil(WindowHost& host, const std::vector<std::string>& log, const std::string& entry,
                 int limit = 300) {
    for (int i = 0; i < limit; ++i) {
        // Checked before pumping, so an entry that is already last succeeds without a frame; the
        // return after the loop covers one logged by the final frame.
        if (!log.empty() && log.back() == entry)
            return true;
        if (!host.Frame())
            return false;
    }
    return !log.empty() && log.back() == entry;
}

TEST(WindowFocus, WindowFocusChangesReachComponentsAndEscapeQuitsAfterAFocusLoss) {
    test::XvfbDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    Engine engine(test::QuietOptions());
    std::vector<std::string> log;
    GameObject::Create("Listener")->AddComponent<FocusLog>(log);
    WindowHost host(engine);
    WindowSettings settings = test::TestWindowSettings(200, 300);
    std::string error;
    ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Play, error)) << error;
    EXPECT_EQ(engine.ScreenInfo().Width(), 200);
    EXPECT_EQ(engine.ScreenInfo().Height(), 300);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(host.Frame());
    ASSERT_EQ(log, (std::vector<std::string>{"F+"})) << "the start-up focus gain";

    // Another window takes the keyboard focus from the game's.
    SDL_Window* other = SDL_CreateWindow("other", 300, 0, 100, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    SDL_SetWindowInputFocus(other);
    EXPECT_TRUE(FramesUntil(host, log, "F-"));

    SDL_SetWindowInputFocus(window);
    EXPECT_TRUE(FramesUntil(host, log, "F+"));
    SDL_DestroyWindow(other);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.windowID = SDL_GetWindowID(window);
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    EXPECT_FALSE(host.Frame());
    EXPECT_TRUE(engine.HasQuit());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "F-");
    EXPECT_EQ(log.back(), "Q");
}

}  // namespace
}  // namespace blush
