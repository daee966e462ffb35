#include "app/window/PlayCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/window/SdlWindow.h"
#include "engine/render/Texture2D.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

TEST(PlayCommand, ParsesItsOptionsAndRefusesBadOnes) {
    const PlayOptionsParse parsed = ParsePlayOptions(
        {"--size", "360x640", "--scene=GameScene1", "--screenshot", "shot.png", "--script", "-"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.width, 360);
    EXPECT_EQ(parsed.options.height, 640);
    EXPECT_TRUE(parsed.options.sizeGiven);
    EXPECT_EQ(parsed.options.scene, "GameScene1");
    EXPECT_TRUE(parsed.options.Scripted());
    EXPECT_FALSE(ParsePlayOptions({}).options.Scripted());

    EXPECT_EQ(ParsePlayOptions({"--size", "720"}).error,
              "--size needs WIDTHxHEIGHT in pixels, each side 1 to 8192, such as 720x1280, got \"720\"");
    EXPECT_EQ(ParsePlayOptions({"--fullscreen"}).error, "unknown option \"--fullscreen\"");
    EXPECT_EQ(ParsePlayOptions({"--scene"}).error, "--scene needs a value");
    EXPECT_EQ(ParsePlayOptions({"level.txt"}).error, "unexpected word \"level.txt\"");
}

TEST(PlayCommand, FitsThePortraitWindowToTheDesktopAndNamesKeysAsInputDoes) {
    // The window shrinks to fit but does not grow. A height of 1032 gives a width of 720 * 1032 /
    // 1280 = 580.5, cut to 580, while the larger desktop leaves 720 by 1280 as it is. An empty
    // area still yields one pixel each way.
    EXPECT_EQ(SdlWindow::FitToArea(720, 1280, 1920, 1032), (std::pair{580, 1032}));
    EXPECT_EQ(SdlWindow::FitToArea(720, 1280, 3840, 2112), (std::pair{720, 1280}));
    EXPECT_EQ(SdlWindow::FitToArea(720, 1280, 0, 0), (std::pair{1, 1}));
    EXPECT_EQ(SdlWindow::KeyName("Escape"), "escape");
    EXPECT_EQ(SdlWindow::KeyName("Left Shift"), "left shift");
    EXPECT_EQ(SdlWindow::KeyName("Keypad 1"), "[1]");
    EXPECT_EQ(SdlWindow::KeyName("PageUp"), "page up");
}

TEST(PlayCommand, SaysSoWithoutADisplay) {
    // Both variables matter, because a window could otherwise open through either X11 or Wayland.
    test::ScopedEnvironment noX("DISPLAY", nullptr);
    test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    std::ostringstream out, err;
    EXPECT_EQ(RunPlay({}, out, err), kPlayNoDisplay);
    EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("blush autoplay"), std::string::npos) << err.str();
}

TEST(PlayCommand, NamesADisplayThatDoesNotAnswer) {
    test::ScopedEnvironment silentX("DISPLAY", ":987");
    test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    test::ScopedEnvironment anyDriver("SDL_VIDEODRIVER", nullptr);
    std::ostringstream out, err;
    EXPECT_EQ(RunPlay({}, out, err), kPlayNoDisplay);
    EXPECT_NE(err.str().find("the X display ':987' (DISPLAY) does not answer (is its server running?)"),
              std::string::npos)
        << err.str();
}

TEST(PlayCommand, RunsAScriptInTheWindowAndWritesTheLastFrameAsPng) {
    test::XvfbDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
    test::TempFolder folder;
    const auto script = folder.Path() / "script.txt";
    const auto shot = folder.Path() / "shot.png";
    const auto midway = folder.Path() / "mid way.png";
    std::ofstream(script) << "frames 2\nscreenshot " << midway.string() << "\nfocus lost\n";
    std::unique_ptr<test::FixtureScene> scene;
    std::ostringstream out, err;
    const int code = RunPlay({"--size", "360x640", "--script", script.string(), "--screenshot",
                              shot.string()},
                             out, err, [&](Engine& engine) {
                                 test::XvfbDisplay::KeepLibrariesLoaded();
                                 scene = std::make_unique<test::FixtureScene>(engine);
                                 scene->image->color = Color::Green;
                             });
    ASSERT_EQ(code, kPlaySucceeded) << err.str();

    // The script's own screenshot is the frame drawn at that line, as large as the last one.
    Engine reader(test::QuietOptions());
    const auto load = [](const std::filesystem::path& file, Texture2D& image) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return image.LoadImage(bytes);
    };
    Texture2D midwayImage;
    ASSERT_TRUE(load(midway, midwayImage));
    EXPECT_EQ(midwayImage.Width(), test::kFrameWidth);
    Texture2D image;
    ASSERT_TRUE(load(shot, image));
    ASSERT_EQ(image.Width(), test::kFrameWidth);
    ASSERT_EQ(image.Height(), test::kFrameHeight);
    const Color32 centre =
        image.GetPixel32(static_cast<int>(test::kSphereCentreX), static_cast<int>(test::kSphereCentreY));
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.g, 40);
    const Rect& rect = test::kImageRect;
    EXPECT_EQ(image.GetPixel32(static_cast<int>(rect.Center().x), static_cast<int>(rect.Center().y)),
              (Color32{0, 255, 0, 255}));
    EXPECT_EQ(midwayImage.GetPixels32(), image.GetPixels32());

    // A screenshot that cannot be written stops the script at its line.
    std::ofstream(script) << "frames 1\nscreenshot " << (folder.Path() / "none" / "x.png").string() << "\n";
    std::ostringstream out2, err2;
    EXPECT_EQ(RunPlay({"--size", "360x640", "--script", script.string()}, out2, err2,
                      [&](Engine& engine) { scene = std::make_unique<test::FixtureScene>(engine); }),
              kPlayScriptFailed);
    EXPECT_NE(err2.str().find("line 2: cannot write"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace blush
