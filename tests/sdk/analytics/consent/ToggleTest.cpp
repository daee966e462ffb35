/*
 * Drives a switch through simulated pointer input and through direct calls, and checks that its
 * state, background colour, knob position and change callback stay in step. Pointer input reaches
 * the switch through an EventTrigger, while OnPointerDown can be called without one. The last two
 * tests leave out parts of the setup and expect logged errors rather than a switch that stops
 * working from code.
 */
#include "sdk/analytics/consent/Toggle.h"

#include <gtest/gtest.h>

#include "tests/sdk/analytics/consent/ConsentTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

TEST(Toggle, APointerDownFlipsItsColourAndKnobAndATapTwiceReturnsIt) {
    UiScene scene;
    const Rect rect{100, 100, 200, 80};
    Toggle& toggle = test::MakeSwitch(scene, "Switch", rect);
    int changes = 0;
    toggle.OnToggleChanged.Add([&] { ++changes; });
    EXPECT_FALSE(toggle.IsCheck());
    EXPECT_EQ(toggle.UnCheckedColor(), test::kOffColor);

    scene.Frame(rect.Center(), true);  // the press alone flips it
    EXPECT_TRUE(toggle.IsCheck());
    EXPECT_EQ(toggle.background->color, test::kOnColor);
    EXPECT_EQ(toggle.toggle->AnchoredPosition(), (Vector2{60, 0}));
    EXPECT_EQ(changes, 1);
    // Releasing must not flip it again, so a full tap counts as one change.
    scene.Frame(rect.Center(), false);
    EXPECT_TRUE(toggle.IsCheck());

    // A tap includes its own press, so this is the second flip: the counter goes from 1 to 2 and
    // the knob moves from 60 to -60.
    scene.Tap(rect.Center());
    EXPECT_FALSE(toggle.IsCheck());
    EXPECT_EQ(toggle.background->color, test::kOffColor);
    EXPECT_EQ(toggle.toggle->AnchoredPosition(), (Vector2{-60, 0}));
    EXPECT_EQ(changes, 2);

    scene.Tap({10, 10});  // beside it
    EXPECT_FALSE(toggle.IsCheck());
    EXPECT_EQ(changes, 2);
}

TEST(Toggle, UsesTheSetPositions) {
    UiScene scene;
    Toggle& toggle = test::MakeSwitch(scene, "Switch", {0, 0, 100, 50});
    toggle.checkedPosition = {25, 3};
    toggle.unCheckedPosition = {-25, 3};
    toggle.OnPointerDown();
    EXPECT_EQ(toggle.toggle->AnchoredPosition(), (Vector2{25, 3}));
    toggle.OnPointerDown();
    EXPECT_EQ(toggle.toggle->AnchoredPosition(), (Vector2{-25, 3}));
}

TEST(Toggle, WithoutAnEventTriggerItLogsAndPointerDownsDoNotFlipIt) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    const Rect rect{100, 100, 200, 80};
    // The last argument leaves out the EventTrigger, so the tap below has no route to the switch.
    Toggle& toggle = test::MakeSwitch(scene, "Switch", rect, false);
    EXPECT_TRUE(logs.Contains(LogType::Error, "expected an EventTrigger"));
    scene.Tap(rect.Center());
    EXPECT_FALSE(toggle.IsCheck());
    toggle.OnPointerDown();  // still works from code
    EXPECT_TRUE(toggle.IsCheck());
}

TEST(Toggle, WithoutKnobOrBackgroundItLogsAndStillFlips) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    GameObject* object = GameObject::Create("Bare");
    object->AddComponent<EventTrigger>();
    auto* toggle = object->AddComponent<Toggle>();
    EXPECT_TRUE(logs.Contains(LogType::Error, "'background' is not set"));
    EXPECT_TRUE(logs.Contains(LogType::Error, "'toggle' (the knob) is not set"));
    bool changed = false;
    toggle->OnToggleChanged.Add([&] { changed = true; });
    // State and callback do not depend on the visuals, so both must change with nothing to draw.
    toggle->OnPointerDown();
    EXPECT_TRUE(toggle->IsCheck());
    EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace blush
