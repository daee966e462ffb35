#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/InGameUI.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

class InGameFlow : public ::testing::Test {
protected:
    InGameFlow() { project.EnterLevel(); }

    // An object below the in-game screen by its path there, inactive ones included.
    GameObject* Object(const char* path) {
        // The screen itself has to exist, because the engine's result is dereferenced; only the
        // relative lookup below it may come back null.
        Transform* found = project.engine->Find("/Canvas/InGameUI")->transform().Find(path);
        return found ? found->GetGameObject() : nullptr;
    }
    // Reads the object's own active flag and not its parents'. The path must exist, since the
    // lookup is dereferenced unchecked.
    bool Shown(const char* path) { return Object(path)->ActiveSelf(); }
    InGameUI& Screen() { return *UIManager::Instance()->InGameUI(); }

    test::LevelProject project;
};

TEST_F(InGameFlow, TheScreenStartsWithTheTapAreaAndTheStoredLevelInItsCaption) {
    EXPECT_TRUE(Shown("FullscreenTapToStart"));
    EXPECT_FALSE(Shown("FullscreenSuccess"));
    EXPECT_FALSE(Shown("FullscreenFail"));
    EXPECT_EQ(Object("LevelBar/Caption")->GetComponent<Text>()->text, "LEVEL 1");

    // Stored before the next scene is entered. The caption then reads 7 in GameScene2, which shows
    // that the number comes from the preference and not from the scene's name.
    project.engine->Settings().SetInt("CurrentLevel", 7);
    project.EnterLevel("GameScene2");
    EXPECT_EQ(Object("LevelBar/Caption")->GetComponent<Text>()->text, "LEVEL 7");
}

TEST_F(InGameFlow, RepeatedTapsStartTheLevelOnce) {
    int starts = 0;
    Screen().OnLevelStart.Add([&] { ++starts; });
    for (int i = 0; i < 3; ++i) Screen().TapToStart();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(LevelManager::IsLevelPlaying());
    EXPECT_FALSE(Shown("FullscreenTapToStart"));
}

TEST_F(InGameFlow, ExactlyOneOutcomePerScene) {
    int completions = 0;
    int failures = 0;
    // Both handlers are added once and keep counting after the second EnterLevel below, so the
    // totals there cover two scenes.
    LevelManager::LevelComplete().Add([&] { ++completions; });
    LevelManager::LevelFail().Add([&] { ++failures; });
    Screen().TapToStart();
    UIManager::Instance()->SuccessGame();
    UIManager::Instance()->SuccessGame();
    // The first outcome wins: the repeated success is not counted again, and the late failure
    // neither fires its event nor opens its panel.
    UIManager::Instance()->FailGame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(Shown("FullscreenSuccess"));  // no prompts: at once
    EXPECT_FALSE(Shown("FullscreenFail"));
    EXPECT_FALSE(LevelManager::IsLevelPlaying());

    // A new scene allows a new outcome. This time the failure comes first and the success is
    // ignored, and no tap is needed beforehand for the outcome to count.
    project.EnterLevel("GameScene2");
    UIManager::Instance()->FailGame();
    UIManager::Instance()->SuccessGame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Shown("FullscreenFail"));
    EXPECT_FALSE(Shown("FullscreenSuccess"));
}

// The name is taken by value so that the coroutine owns it across its suspensions. The vector is
// only referenced, so it must outlive the routine.
Routine Prompt(std::vector<std::string>& order, std::string name, int frames) {
    order.push_back(name + " starts");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    order.push_back(name + " ends");
}

TEST_F(InGameFlow, PromptsRunInPriorityOrderBeforeTheSuccessPanelOpens) {
    std::vector<std::string> order;
    UIManager& ui = *UIManager::Instance();
    ui.PromptList.AddListener([&] { return Prompt(order, "second", 2); }, 1);
    ui.PromptList.AddListener([&] { return Prompt(order, "third", 1); }, 1);  // moved to 2
    ui.PromptList.AddListener([&] { return Prompt(order, "first", 1); }, 0);
    ui.SuccessGame();
    // The first prompt runs up to its first co_await inside SuccessGame, so one entry is there
    // before any frame has passed, and the panel still waits.
    EXPECT_EQ(order, std::vector<std::string>{"first starts"});
    EXPECT_FALSE(Shown("FullscreenSuccess"));
    // The prompts wait 1 + 2 + 1 = 4 frames in total; ten leave room for the steps between them.
    project.engine->RunFrames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"first starts", "first ends", "second starts", "second ends",
                                               "third starts", "third ends"}));
    EXPECT_TRUE(Shown("FullscreenSuccess"));
    EXPECT_TRUE(ui.PromptList.IsNull());
}

TEST_F(InGameFlow, ContinueAndRetryLoadTheLevelOnceHoweverOftenTapped) {
    int loads = 0;
    auto subscription = project.engine->Scenes().AddSceneLoadedListener([&](Scene&, LoadSceneMode) { ++loads; });
    Screen().TapToStart();
    UIManager::Instance()->SuccessGame();
    InGameUI& screen = Screen();
    for (int i = 0; i < 3; ++i) {
        // Continue comes first and takes effect; the other five taps must not add a load.
        // CurrentLevel ends at 2 and not higher, so the repeated taps do not advance it either.
        screen.TapToContinue();
        screen.TapToRetry();
    }
    project.engine->RunFrames(6);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(project.Pref("CurrentLevel"), 2);
    EXPECT_EQ(project.engine->LoadedScenes().back()->Name(), "GameScene2");
}

TEST(RestartScene, AClickReloadsTheCurrentLevelOnceHoweverOftenClicked) {
    test::LevelProject project(R"({"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Restart", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "RestartScene"}]}]})");
    project.engine->Settings().SetInt("CurrentLevel", 2);
    project.EnterLevel("GameScene1");
    int loads = 0;
    auto subscription = project.engine->Scenes().AddSceneLoadedListener([&](Scene&, LoadSceneMode) { ++loads; });
    Button& restart = *project.engine->Find("/Hud/Restart")->GetComponent<Button>();
    for (int i = 0; i < 3; ++i) restart.onClick.Invoke();
    project.engine->RunFrames(6);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(project.engine->LoadedScenes().back()->Name(), "GameScene2");  // level 2's scene
    EXPECT_EQ(project.Pref("CurrentLevel"), 2);
}

}  // namespace
}  // namespace blush
