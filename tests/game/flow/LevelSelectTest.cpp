#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelUI.h"
#include "game/flow/LevelUIController.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

// The flag is spliced in as a bare JSON true or false. LevelButton starts inactive as the grid's
// first child, and the three panel names under StatusHolder are the ones that Shown looks for, so
// the two places must agree.
std::string SelectScene(bool unlockAll) {
    return std::string(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Grid", "components": [{"type": "RectTransform"}], "children": [
          {"name": "LevelButton", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
             {"type": "Button"}, {"type": "LevelUI"}], "children": [
            {"name": "Number", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "StatusHolder", "children": [{"name": "SuccessPanel"}, {"name": "CurrentLevelPanel"},
                                                  {"name": "LockedPanel"}]}]}]},
        {"name": "Levels", "components": [{"type": "LevelUIController", "fields": {
           "template": "/Canvas/Grid/LevelButton", "UnlockAll": )") +
           (unlockAll ? "true" : "false") + R"(}}]}]}]})";
}

class LevelSelect : public ::testing::Test {
protected:
    // The scene file and the reached level have to be in place before the load, since the grid is
    // built from them. The step then gives the controller a frame before the buttons are read.
    void Open(bool unlockAll, int reached) {
        project.assets.Write("scenes/Select.json", SelectScene(unlockAll));
        project.engine->Settings().SetInt("ReachedLevel", reached);
        project.engine->Scenes().LoadScene("Select");
        project.engine->Step();
    }

    // The grid's buttons in order (the inactive template first).
    std::vector<LevelUI*> Buttons() {
        std::vector<LevelUI*> buttons;
        Transform& grid = project.engine->Find("/Canvas/Grid")->transform();
        // Starts at 1 to leave out child 0, the template.
        for (int i = 1; i < grid.ChildCount(); ++i) buttons.push_back(grid.GetChild(i)->GetGameObject()->GetComponent<LevelUI>());
        return buttons;
    }

    // Joins the names of all active panels, so a comparison with one name also proves that the
    // other two are off. Two active panels would give a joined name, and none an empty string.
    static std::string Shown(LevelUI& button) {
        std::string shown;
        for (const char* status : {"SuccessPanel", "CurrentLevelPanel", "LockedPanel"}) {
            if (button.transform().Find(std::string("StatusHolder/") + status)->GetGameObject()->ActiveSelf()) shown += status;
        }
        return shown;
    }

    test::LevelProject project;  // two game scenes: a grid of four levels
};

TEST_F(LevelSelect, LevelsBelowTheReachedOneAreDoneItIsCurrentAndLaterOnesLocked) {
    Open(false, 3);
    const std::vector<LevelUI*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    // With level 3 reached, levels 1 and 2 lie below it and are done, 3 equals it and is current,
    // and 4 lies above it and is locked.
    const char* expected[] = {"SuccessPanel", "SuccessPanel", "CurrentLevelPanel", "LockedPanel"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->LevelId(), static_cast<int>(i) + 1);
        EXPECT_EQ(buttons[i]->GetGameObject()->GetComponentInChildren<Text>()->text, std::to_string(i + 1));
        EXPECT_EQ(Shown(*buttons[i]), expected[i]);
        // The index starts at 0, so i < 3 means levels 1 to 3: the done and the current ones can
        // be clicked, the locked one cannot.
        EXPECT_EQ(buttons[i]->GetComponent<Button>()->interactable, i < 3);
    }
}

TEST_F(LevelSelect, UnlockAllShowsEveryLevelDone) {
    // Only level 1 is reached, so without the flag the other three would show as locked.
    Open(true, 1);
    for (LevelUI* button : Buttons()) {
        EXPECT_EQ(Shown(*button), "SuccessPanel");
        EXPECT_TRUE(button->GetComponent<Button>()->interactable);
    }
}

TEST_F(LevelSelect, ClickingADoneLevelReplaysItAndLaterClicksAreIgnored) {
    Open(false, 2);
    project.engine->Find("/Canvas/Levels")->GetComponent<LevelUIController>()->OnLevelUIClicked(1);
    // Level 2 is open too, so it is ignored only because a click has already been taken. No frame
    // runs between the two calls, so the controller must refuse it before the scene has changed.
    project.engine->Find("/Canvas/Levels")->GetComponent<LevelUIController>()->OnLevelUIClicked(2);
    EXPECT_EQ(project.Pref("CurrentLevel"), 1);
    project.engine->RunFrames(5);
    EXPECT_EQ(project.engine->LoadedScenes().back()->Name(), "GameScene1");
}

TEST_F(LevelSelect, AClickWithoutTheGameManagerIsLoggedAndLeavesTheSceneAsItIs) {
    Open(false, 2);
    for (GameManager* manager : project.engine->FindObjectsOfType<GameManager>())
        project.engine->DestroyImmediate(manager->GetGameObject());
    ASSERT_FALSE(GameManager::Instance());
    LevelUIController& levels = *project.engine->Find("/Canvas/Levels")->GetComponent<LevelUIController>();
    test::LogCapture log(*project.engine);
    levels.OnLevelUIClicked(2);
    project.engine->RunFrames(3);
    EXPECT_EQ(project.engine->LoadedScenes().back()->Name(), "Select");
    EXPECT_EQ(project.Pref("CurrentLevel"), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "LevelUIController: no GameManager to load level 2"));
    // The click was not taken as a load: it is tried again once the manager is there.
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    levels.OnLevelUIClicked(1);
    project.engine->RunFrames(5);
    EXPECT_EQ(project.engine->LoadedScenes().back()->Name(), "GameScene1");
}

TEST(LevelUIStages, AStageOutsideTheThreeIsOutOfRange) {
    test::LevelProject project;
    GameObject* object = GameObject::Create("Level");
    object->AddComponent<Button>();
    object->AddComponent<Text>();
    LevelUI* level = object->AddComponent<LevelUI>();
    // The cast yields a stage without a panel of its own, and Setup itself has to reject it by
    // throwing.
    EXPECT_THROW(level->Setup(1, nullptr, static_cast<LevelUIStage>(7)), std::out_of_range);
}

}  // namespace
}  // namespace blush
