/*
 * Tests how GameManager turns a level number into a scene and then loads it. The first half calls
 * the static SceneNameForLevel on lists built in memory, so it needs no engine. The second half
 * writes a small project to a temporary asset folder, starts an engine on it and follows real
 * loads, with the level number kept in the engine's settings store under "CurrentLevel".
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneLoadSettingsSO.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Builds lists numbered from 0 and returns the chosen scene's name, which is its path without
// folder and extension: "scenes/Tutorial0.json" gives "Tutorial0".
std::string Choose(int tutorials, int games, int level) {
    SceneLoadSettingsSO settings;
    for (int i = 0; i < tutorials; ++i) settings.tutorialScenes.push_back({"scenes/Tutorial" + std::to_string(i) + ".json"});
    for (int i = 0; i < games; ++i) settings.gameSceneList.push_back({"scenes/GameScene" + std::to_string(i) + ".json"});
    return GameManager::SceneNameForLevel(settings, level);
}

struct Choice {
    int tutorials;
    int games;
    int level;
    const char* scene;
};

class SceneChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(SceneChoice, PicksTheTutorialThenCyclesTheGameScenes) {
    const Choice& c = GetParam();
    EXPECT_EQ(Choose(c.tutorials, c.games, c.level), c.scene);
}

// Levels count from 1. With T tutorials and G game scenes, a level up to T takes tutorial L - 1,
// and a later one takes game scene (L - T - 1) mod G. For T = 2, G = 3 and level 8 that is 5 mod
// 3, so GameScene2.
INSTANTIATE_TEST_SUITE_P(Levels, SceneChoice,
                         ::testing::Values(Choice{2, 3, 1, "Tutorial0"},     // fresh install
                                           Choice{0, 3, 1, "GameScene0"},    // fresh install, no tutorial
                                           Choice{2, 3, 2, "Tutorial1"},     // L = T
                                           Choice{2, 3, 3, "GameScene0"},    // L = T + 1
                                           Choice{2, 3, 5, "GameScene2"},
                                           Choice{2, 3, 6, "GameScene0"},    // L = T + G + 1
                                           Choice{2, 3, 8, "GameScene2"},
                                           Choice{0, 3, 4, "GameScene0"},    // T = 0: (L - 1) mod G
                                           Choice{0, 3, 11, "GameScene1"}));

// An empty list matters only when the level falls into it: with two tutorials and no game scenes,
// level 2 still works and level 3 throws. A negative level counts as a tutorial level and fails on
// its index.
TEST(SceneChoiceErrors, AnEmptyChosenListIsOutOfRange) {
    EXPECT_THROW(Choose(2, 0, 3), std::out_of_range);
    EXPECT_THROW(Choose(0, 0, 1), std::out_of_range);
    EXPECT_THROW(Choose(2, 3, -1), std::out_of_range);  // index -2
    EXPECT_EQ(Choose(2, 0, 2), "Tutorial1");
}

class GameManagerLoads : public ::testing::Test {
protected:
    GameManagerLoads() {
        // The names differ on purpose: "MyGameScene2" has the marker text in the middle, and
        // "gamescene" has it in the wrong case.
        assets.Write("ProjectSettings.json", R"({"scenes": ["Boot", "Tutorial0", "MyGameScene2", "gamescene", "Select"]})");
        for (const char* name : {"Boot", "Tutorial0", "MyGameScene2", "gamescene", "Select"}) {
            assets.Write(std::string("scenes/") + name + ".json", R"({"objects": [{"name": "Marker"}]})");
        }
        assets.Write("data/GameSettings.json",
                     R"({"type": "GameSettingsSO", "fields": {"SelectedSceneLoadSettings": "Lists"}})");
        // With one tutorial and two game scenes, level 1 is Tutorial0, level 2 is MyGameScene2 and
        // level 3 is gamescene.
        assets.Write("data/Lists.json", R"({"type": "SceneLoadSettingsSO", "fields": {
            "levelSelectScene": {"scenePath": "scenes/Select.json"},
            "tutorialScenes": [{"scenePath": "scenes/Tutorial0.json"}],
            "gameSceneList": [{"scenePath": "scenes/MyGameScene2.json"}, {"scenePath": "scenes/gamescene.json"}]}})");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        // Registered before anything is loaded, because the data files name their types as text.
        RegisterGameTypes(engine->Types());
        engine->Scenes().LoadScene("Boot");
        // Created while Boot is the loaded scene, so it has to outlive Boot's unloading to pass
        // the survival test.
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        subscription = GameManager::OnGameSceneLoaded().Add([this] { ++gameScenesLoaded; });
    }

    // Joins the names of the loaded scenes with commas, so comparing with a single name also
    // proves that the previous scene is gone. The scene holding persistent objects is left out, as
    // it stays loaded.
    std::string LoadedSceneAfter(int frames) {
        engine->RunFrames(frames);
        std::string names;
        for (Scene* scene : engine->LoadedScenes()) {
            if (scene->Name() != "DontDestroyOnLoad") names += (names.empty() ? "" : ",") + scene->Name();
        }
        return names;
    }

    // Declared before the engine so that it is destroyed after it, and the folder exists for as
    // long as the engine runs.
    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    GameManager* manager = nullptr;
    int gameScenesLoaded = 0;
    CallbackList<>::HandlerId subscription = 0;
};

TEST_F(GameManagerLoads, TheCurrentLevelsSceneReplacesTheOthersAndTheManagerSurvives) {
    manager->LoadCurrentLevelScene();
    // No level has been stored yet, which counts as level 1.
    EXPECT_EQ(LoadedSceneAfter(5), "Tutorial0");
    EXPECT_TRUE(GameManager::Instance() == manager);
    EXPECT_EQ(gameScenesLoaded, 0);
}

TEST_F(GameManagerLoads, OnlyNamesContainingGameSceneInThatCaseCountAsGameScenes) {
    engine->Settings().SetInt("CurrentLevel", 2);
    manager->LoadCurrentLevelScene();
    EXPECT_EQ(LoadedSceneAfter(5), "MyGameScene2");
    EXPECT_EQ(gameScenesLoaded, 1);
    engine->Settings().SetInt("CurrentLevel", 3);
    manager->LoadCurrentLevelScene();
    EXPECT_EQ(LoadedSceneAfter(5), "gamescene");
    // Still 1: the lower-case scene was loaded but did not raise the event.
    EXPECT_EQ(gameScenesLoaded, 1);
}

TEST_F(GameManagerLoads, ByLevelNumberStoresTheLevelAndLevelSelectLoadsItsScene) {
    manager->LoadLevelSceneByLevelNo(3);
    // Checked before any frame runs, so the level is stored at the call and not when the load
    // finishes.
    EXPECT_EQ(engine->Settings().GetInt("CurrentLevel"), 3);
    EXPECT_EQ(LoadedSceneAfter(5), "gamescene");
    manager->LoadLevelSelectScene();
    EXPECT_EQ(LoadedSceneAfter(5), "Select");
}

}  // namespace
}  // namespace blush
