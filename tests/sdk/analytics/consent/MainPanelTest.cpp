/*
 * Checks that the consent panel enables its play button exactly when the switches in its list are
 * all on. The panel reads its fields when it wakes, turns the button off, and evaluates the list
 * again after each change of a switch. Some tests tap through the UI and others call the handlers
 * directly, and the later ones cover empty lists, missing or destroyed switches and a missing
 * button.
 */
#include "sdk/analytics/consent/MainPanel.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/sdk/analytics/consent/ConsentTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

// A panel over some switches, set up as a scene file would: fields first, then it wakes.
struct Panel {
    // The unset entries are added after the real ones, so two toggles and one unset entry put the
    // null at index 2.
    Panel(UiScene& scene, int toggles, int unset = 0) {
        for (int i = 0; i < toggles; ++i) {
            // The switches start at y 100, 200, 300 and so on and are 80 high, so they do not
            // overlap and a tap at a centre hits just one.
            const Rect rect{100.0f, 100.0f + 100.0f * static_cast<float>(i), 200, 80};
            rects.push_back(rect);
            switches.push_back(&test::MakeSwitch(scene, "Switch" + std::to_string(i), rect));
        }
        GameObject* object = GameObject::Create("MainPanel");
        // The object stays inactive while its fields are filled, because the panel would otherwise
        // wake with an empty list and no button.
        object->SetActive(false);
        play = GameObject::Create("Play")->AddComponent<Button>();
        panel = object->AddComponent<MainPanel>();
        for (Toggle* toggle : switches) panel->toggleList.emplace_back(toggle);
        for (int i = 0; i < unset; ++i) panel->toggleList.emplace_back(nullptr);
        panel->playBtn = play;
        object->SetActive(true);
    }

    std::vector<Rect> rects;
    std::vector<Toggle*> switches;
    Button* play = nullptr;
    MainPanel* panel = nullptr;
};

TEST(MainPanel, ThePlayButtonIsOnOnlyWhileEveryToggleIsChecked) {
    UiScene scene;
    Panel panel(scene, 3);
    EXPECT_FALSE(panel.play->interactable);

    scene.Tap(panel.rects[0].Center());
    EXPECT_FALSE(panel.play->interactable);
    // Tapping the third switch before the second shows that the order of switching does not
    // matter.
    scene.Tap(panel.rects[2].Center());
    EXPECT_FALSE(panel.play->interactable);
    scene.Tap(panel.rects[1].Center());
    EXPECT_TRUE(panel.play->interactable);

    scene.Tap(panel.rects[1].Center());  // unchecked again
    EXPECT_FALSE(panel.play->interactable);
    scene.Tap(panel.rects[1].Center());
    EXPECT_TRUE(panel.play->interactable);
}

TEST(MainPanel, ThePlayButtonStartsOffEvenWhenInteractableInTheScene) {
    UiScene scene;
    Panel panel(scene, 1);
    EXPECT_FALSE(panel.play->interactable);
    EXPECT_FALSE(panel.play->IsInteractable());
}

TEST(MainPanel, AnEmptyListCountsAsAllChecked) {
    UiScene scene;
    Panel panel(scene, 0);
    // Waking turns the button off without looking at the list. Only the evaluation below finds
    // that no entry is unchecked and turns it on.
    EXPECT_FALSE(panel.play->interactable);
    panel.panel->OnAnyToggleChanged();
    EXPECT_TRUE(panel.play->interactable);
}

TEST(MainPanel, AnUnsetOrDestroyedToggleCountsAsUncheckedAndIsLogged) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    Panel panel(scene, 2, 1);
    EXPECT_TRUE(logs.Contains(LogType::Error, "toggleList[2] is not set"));
    panel.switches[0]->OnPointerDown();
    panel.switches[1]->OnPointerDown();
    // Both real switches are on, so it is the null entry alone that holds the button off.
    EXPECT_FALSE(panel.play->interactable);

    panel.panel->toggleList.pop_back();
    // Changing the list notifies nobody, so the evaluation has to be started by hand.
    panel.panel->OnAnyToggleChanged();
    EXPECT_TRUE(panel.play->interactable);
    DestroyImmediate(&panel.switches[0]->gameObject());
    // Two presses turn this switch off and on again, so it ends checked and only the destroyed one
    // can keep the button off.
    panel.switches[1]->OnPointerDown();
    panel.switches[1]->OnPointerDown();
    EXPECT_FALSE(panel.play->interactable);
}

TEST(MainPanel, WithoutAPlayButtonItLogsAndTogglesStillWork) {
    UiScene scene;
    test::LogCapture logs(scene.engine);
    Toggle& toggle = test::MakeSwitch(scene, "Switch", {0, 0, 100, 50});
    GameObject* object = GameObject::Create("MainPanel");
    object->SetActive(false);
    auto* panel = object->AddComponent<MainPanel>();
    panel->toggleList.emplace_back(&toggle);
    object->SetActive(true);
    EXPECT_TRUE(logs.Contains(LogType::Error, "'playBtn' is not set"));
    // The switch still notifies the panel, which has no button to update, and must end up checked
    // all the same.
    toggle.OnPointerDown();
    EXPECT_TRUE(toggle.IsCheck());
}

}  // namespace
}  // namespace blush
