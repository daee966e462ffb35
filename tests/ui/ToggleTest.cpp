#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"
#include "ui/PresentationTypes.h"
#include "ui/toggle/ToggleButton.h"
#include "ui/toggle/ToggleController.h"

namespace blush {
namespace {

// Frames of 1/64 s, exact in binary: at speed 4 a slide adds 1/16 a frame, reaches exactly 1 in
// its 16th frame (0.25 s) and passes it in its 17th.
constexpr double kStep = 1.0 / 64.0;

// Two switches on an overlay canvas, 200 x 80 with 60 x 60 knobs, one above the other.
class Switches {
public:
    explicit Switches(bool isOn = false, bool setupOnStart = false) {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Switches"]})");
        assets.Write("textures/On.json", R"({"width": 8, "height": 4, "fill": [0, 1, 0, 1]})");
        assets.Write("textures/Off.json", R"({"width": 8, "height": 4, "fill": [0.5, 0.5, 0.5, 1]})");
        std::string switches;
        for (const auto& [name, y] : {std::pair{"Switch", 200}, std::pair{"Other", -200}}) {
            const std::string path = std::string("/Canvas/") + name;
            switches += std::string(switches.empty() ? "" : ",") + R"(
              {"name": ")" + name + R"(", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "anchoredPosition": [0, )" +
                        std::to_string(y) + R"(]}},
                {"type": "Image"},
                {"type": "ToggleController", "fields": {"isOn": )" + (isOn ? "true" : "false") +
                        R"(, "speed": 4, "setupOnStart": )" + (setupOnStart ? "true" : "false") +
                        R"(, "toggleOnBGImage": "On", "toggleOffBGImage": "Off", "toggleBgImage": ")" + path +
                        R"(", "toggle": ")" + path + R"(", "handle": ")" + path + R"(/Knob"}}],
               "children": [{"name": "Knob", "components": [
                 {"type": "RectTransform", "fields": {"sizeDelta": [60, 60]}}, {"type": "Image"}, {"type": "ToggleButton"}]}]})";
        }
        assets.Write("scenes/Switches.json", R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                                                 switches + "]}]}");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        options.step = kStep;
        engine = std::make_unique<Engine>(options);
        RegisterFrameworkTypes(engine->Types());
        RegisterGameTypes(engine->Types());
        RegisterPresentationTypes(engine->Types());
        log = std::make_unique<test::LogCapture>(*engine);
        engine->Scenes().LoadScene("Switches");
        engine->Step();
    }

    ToggleController& Switch(const std::string& name = "Switch") {
        return *engine->Find("/Canvas/" + name)->GetComponent<ToggleController>();
    }
    float KnobX(const std::string& name = "Switch") { return Switch(name).handle->transform().LocalPosition().x; }
    // "On", "Off" or "none": the picture the background shows.
    std::string Picture(const std::string& name = "Switch") {
        const Sprite* shown = Switch(name).toggleBgImage->sprite.Get();
        if (!shown) return "none";
        return shown == Switch(name).toggleOnBGImage.Get() ? "On" : "Off";
    }
    void Setup(const std::string& name = "Switch") {
        Switch(name).SetupToggle();
        engine->Step();
    }
    // Presses the knob and moves the pointer past the drag threshold: the drag begins in the
    // second of the two frames.
    void DragKnob(const std::string& name = "Switch") {
        const Vector3 knob = Switch(name).handle->transform().Position();
        Pointer(Vector2{knob.x, knob.y}, true);
        Pointer(Vector2{knob.x + 30.0f, knob.y}, true);
    }
    void Pointer(const Vector2& position, bool pressed) {
        engine->InputState().SetPointerPosition(position);
        engine->InputState().SetPointerPressed(pressed);
        engine->Step();
    }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

struct RestCase {
    const char* name;
    bool isOn;
    bool setupOnStart;
    bool callSetup;
    float knobX;
    const char* picture;
};
void PrintTo(const RestCase& row, std::ostream* out) { *out << row.name; }


class ToggleRestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(ToggleRestTest, SetupPlacesTheKnobAtTheEndOfItsState) {
    const RestCase& rest = GetParam();
    Switches switches(rest.isOn, rest.setupOnStart);
    if (rest.callSetup) switches.Setup();
    EXPECT_FLOAT_EQ(switches.KnobX(), rest.knobX);
    EXPECT_EQ(switches.Picture(), rest.picture);
    if (rest.callSetup || rest.setupOnStart) {
        EXPECT_FLOAT_EQ(switches.Switch().handleSize, 60.0f);
        EXPECT_FLOAT_EQ(switches.Switch().offPosX, -64.0f);
    }
    EXPECT_EQ(switches.log->Count(LogType::Warning) + switches.log->Count(LogType::Error), 0);
}

// 200 wide, a 60 knob: 100 - 30 - 6 = 64 from the middle.
INSTANTIATE_TEST_SUITE_P(Cases, ToggleRestTest,
                         ::testing::Values(RestCase{"OnShowsTheOnPictureAtTheRightEnd", true, false, true, 64.0f, "On"},
                                           RestCase{"OffShowsTheOffPictureAtTheLeftEnd", false, false, true, -64.0f, "Off"},
                                           RestCase{"SetupOnStartRunsItInTheFirstFrame", true, true, false, 64.0f, "On"},
                                           RestCase{"NothingRunsItUnbidden", true, false, false, 0.0f, "none"}),
                         [](const ::testing::TestParamInfo<RestCase>& row) { return std::string(row.param.name); });

TEST(Toggle, AtSpeedFourTheSlideTakesAQuarterSecondAndFlipsAtItsEnd) {
    Switches switches;
    switches.Setup();
    switches.DragKnob();  // the slide's first frame
    EXPECT_TRUE(switches.Switch().IsSwitching());
    EXPECT_EQ(switches.Picture(), "On");  // the target picture from the first frame
    EXPECT_FALSE(switches.Switch().isOn);
    EXPECT_FLOAT_EQ(ToggleController::Progress(), 1.0f / 16.0f);
    switches.Pointer(Vector2{0, 0}, false);
    switches.engine->RunFrames(6);  // 8 frames: half way
    EXPECT_FLOAT_EQ(switches.KnobX(), 0.0f);
    switches.engine->RunFrames(8);  // 16 frames, 0.25 s: at the end, progress exactly 1
    EXPECT_FLOAT_EQ(switches.KnobX(), 64.0f);
    EXPECT_FALSE(switches.Switch().isOn);
    switches.engine->Step();  // progress passes 1
    EXPECT_TRUE(switches.Switch().isOn);
    EXPECT_FALSE(switches.Switch().IsSwitching());
    EXPECT_FLOAT_EQ(ToggleController::Progress(), 0.0f);
    EXPECT_FLOAT_EQ(switches.KnobX(), 64.0f);
    switches.engine->RunFrames(5);  // idle: stays
    EXPECT_FLOAT_EQ(switches.KnobX(), 64.0f);
    EXPECT_EQ(switches.Picture(), "On");
    EXPECT_TRUE(switches.Switch().isOn);
}

TEST(Toggle, ADragDuringASlideChangesNothing) {
    Switches switches(true);
    switches.Setup();
    switches.DragKnob();                        // slide frame 1
    switches.Pointer(Vector2{0, 0}, false);     // 2
    switches.DragKnob();                        // 3, 4: a second drag begins
    EXPECT_FLOAT_EQ(ToggleController::Progress(), 4.0f / 16.0f);
    EXPECT_FLOAT_EQ(switches.KnobX(), 64.0f - 128.0f * 0.25f);
    switches.Pointer(Vector2{0, 0}, false);     // 5
    switches.engine->RunFrames(11);             // 16
    EXPECT_TRUE(switches.Switch().isOn);
    switches.engine->Step();                    // 17: flips once, to off
    EXPECT_FALSE(switches.Switch().isOn);
    EXPECT_FLOAT_EQ(switches.KnobX(), -64.0f);
    EXPECT_EQ(switches.Picture(), "Off");
}

TEST(Toggle, SwitchesSlidingTogetherShareTheProgress) {
    Switches switches;
    switches.Setup("Switch");
    switches.Setup("Other");
    switches.Switch("Switch").Switching();
    switches.Switch("Other").Switching();
    // Each frame both add 1/16: the first in update order passes 1 in the 9th frame, not the 17th.
    switches.engine->RunFrames(8);
    EXPECT_FALSE(switches.Switch("Switch").isOn);
    switches.engine->Step();
    EXPECT_TRUE(switches.Switch("Switch").isOn);
    EXPECT_FLOAT_EQ(switches.KnobX("Switch"), 64.0f);
    // Its reset restarts the other, which is then alone: 1/16 after the reset, 16 frames more.
    EXPECT_FALSE(switches.Switch("Other").isOn);
    EXPECT_FLOAT_EQ(ToggleController::Progress(), 1.0f / 16.0f);
    switches.engine->RunFrames(15);
    EXPECT_FALSE(switches.Switch("Other").isOn);
    switches.engine->Step();
    EXPECT_TRUE(switches.Switch("Other").isOn);
}

TEST(Toggle, ANewEngineStartsWithTheProgressAtZero) {
    {
        Switches switches;
        switches.Setup();
        switches.Switch().Switching();
        switches.engine->RunFrames(3);
        EXPECT_GT(ToggleController::Progress(), 0.0f);
    }
    Switches fresh;
    EXPECT_FLOAT_EQ(ToggleController::Progress(), 0.0f);
}

}  // namespace
}  // namespace blush
