#include "engine/ui/Gui.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Calls a repeat button and a button each GUI pass and records what they returned.
class GuiProbe : public Component {
public:
    // GUI coordinates: the top 100 x 50 pixels of the screen and the strip below them.
    Rect holdRect{0, 0, 100, 50};
    Rect tapRect{0, 50, 100, 50};
    std::vector<bool> held;
    std::vector<bool> tapped;
    Vector2 lastMouse;

    void OnGUI() override {
        lastMouse = GuiEvent::Current().mousePosition;
        held.push_back(Gui::RepeatButton(holdRect, "Hold"));
        tapped.push_back(Gui::Button(tapRect, "Tap"));
        Gui::Label(Rect{0, 100, 200, 20}, "Score");
    }
};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : engine(test::QuietOptions()) {
        probe = GameObject::Create("Probe")->AddComponent<GuiProbe>();
    }

    // Screen coordinates (origin bottom left) of a GUI point on the 720 x 1280 screen.
    void Frame(const Vector2& guiPoint, bool pressed) {
        engine.InputState().SetPointerPosition({guiPoint.x, 1280.0f - guiPoint.y});
        engine.InputState().SetPointerPressed(pressed);
        engine.Step();
    }

    Engine engine;
    GuiProbe* probe = nullptr;
};

TEST_F(GuiTest, MousePositionHasItsOriginAtTheTopLeft) {
    engine.InputState().SetPointerPosition({30, 1200});
    engine.Step();
    EXPECT_EQ(probe->lastMouse, (Vector2{30, 80}));
}

TEST_F(GuiTest, RepeatButtonIsTrueEveryFrameItIsHeldInside) {
    Frame({10, 10}, false);
    Frame({10, 10}, true);
    Frame({12, 10}, true);
    Frame({14, 10}, true);
    Frame({200, 10}, true);  // slid out while held
    Frame({14, 10}, true);   // back in
    Frame({14, 10}, false);
    EXPECT_EQ(probe->held, (std::vector<bool>{false, true, true, true, false, true, false}));
}

TEST_F(GuiTest, RepeatButtonIgnoresAPressThatBeganOutside) {
    Frame({200, 10}, true);
    Frame({10, 10}, true);
    EXPECT_EQ(probe->held, (std::vector<bool>{false, false}));
}

TEST_F(GuiTest, ButtonIsTrueOnReleaseInsideAfterAPressInside) {
    Frame({10, 60}, true);
    Frame({10, 60}, false);  // clicked
    Frame({10, 60}, true);
    Frame({300, 60}, false);  // released outside
    Frame({300, 60}, true);
    Frame({10, 60}, false);  // pressed outside
    EXPECT_EQ(probe->tapped, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(GuiTest, RecordsWhatThePassDrew) {
    Frame({10, 10}, true);
    const auto& drawn = Gui::Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, GuiDrawCommand::Kind::RepeatButton);
    EXPECT_TRUE(drawn[0].active);
    EXPECT_EQ(drawn[1].text, "Tap");
    EXPECT_FALSE(drawn[1].hover);
    EXPECT_EQ(drawn[2].kind, GuiDrawCommand::Kind::Label);
    EXPECT_EQ(drawn[2].rect, (Rect{0, 100, 200, 20}));
    EXPECT_EQ(Gui::GuiToScreenRect(drawn[2].rect), (Rect{0, 1160, 200, 20}));

    probe->SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(Gui::Drawn().empty());
}

}  // namespace
}  // namespace blush
