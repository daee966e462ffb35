/*
 * Turns the stored current level into a scene name and loads that scene in a coroutine. Awake
 * takes the scene lists from the settings asset and starts listening for loaded scenes. Each
 * public load first checks that the lists exist, then hands a name to LoadSceneRoutine, which
 * holds back activation until the scene is ready. When a game scene arrives, the listener raises
 * OnGameSceneLoaded, whose subscriber list belongs to the current engine and not to this object.
 */
#include "game/flow/GameManager.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameTrace.h"
#include "game/flow/PlayerPrefKeys.h"
#include "game/flow/SceneLoadSettingsSO.h"

namespace blush {

namespace {

struct GameManagerState {
    CallbackList<> onGameSceneLoaded;
};

}  // namespace

CallbackList<>& GameManager::OnGameSceneLoaded() {
    return Engine::Current().Statics<GameManagerState>().onGameSceneLoaded;
}

// Levels count from 1, and each list is indexed from 0. With 2 tutorials and 3 game scenes, level
// 5 shifts to 3, its remainder 0 becomes 3, and the index is 2, the last game scene. Level 6
// shifts to 4, remainder 1, index 0, so the game scenes start over.
std::string GameManager::SceneNameForLevel(const SceneLoadSettingsSO& settings, int level) {
    const int tutorials = static_cast<int>(settings.tutorialScenes.size());
    const int games = static_cast<int>(settings.gameSceneList.size());
    const bool inTutorial = level <= tutorials;
    const int shifted = inTutorial ? level : level - tutorials;
    const int count = inTutorial ? tutorials : games;
    const auto& list = inTutorial ? settings.tutorialScenes : settings.gameSceneList;
    // Must come before the modulo, since a remainder by zero is undefined.
    if (count == 0) {
        throw std::out_of_range(std::string("index: level ") + std::to_string(level) + " has no scene in an empty " +
                                (inTutorial ? "tutorialScenes" : "gameSceneList"));
    }
    const int remainder = shifted % count;
    const int index = (remainder == 0 ? count : remainder) - 1;
    // A negative level keeps its sign through the modulo: level -1 with 2 tutorials gives
    // remainder -1 and index -2, which is refused here.
    if (index < 0 || index >= count) {
        throw std::out_of_range("index: level " + std::to_string(level) + " gives scene index " +
                                std::to_string(index) + " of " + std::to_string(count));
    }
    return list[static_cast<std::size_t>(index)].Name();
}

void GameManager::Awake() {
    // Read once. Choosing other scene lists in GameSettings later does not change the ones this
    // manager uses.
    sceneLoadSettingsSo = GameSettings::SelectedSceneLoadSettings();
    if (!sceneLoadSettingsSo) Engine::Current().Log().Error("GameManager: the GameSettings asset names no scene lists");
    Engine::Current().DontDestroyOnLoad(gameObject());
    // The callback captures nothing and reaches the list through the static accessor, so it needs
    // no pointer to this object.
    _sceneLoaded = Engine::Current().Scenes().AddSceneLoadedListener([](Scene& scene, LoadSceneMode) {
        if (scene.Name().find("GameScene") == std::string::npos) return;
        TraceGameEvent("GameManager.OnGameSceneLoaded", {scene.Name()});
        CallbackList<>& loaded = OnGameSceneLoaded();
        if (loaded.HasSubscribers()) loaded.Invoke();
    });
}

bool GameManager::HasSettings() const {
    if (sceneLoadSettingsSo) return true;
    Engine::Current().Log().Error("GameManager: no scene lists; the scene load is skipped");
    return false;
}

void GameManager::LoadCurrentLevelScene(bool showLoadingScene) {
    if (!HasSettings()) return;
    const std::string scene = SceneNameForLevel(*sceneLoadSettingsSo, PlayerPrefKeys::CurrentLevel());
    StartCoroutine(LoadSceneRoutine(scene, showLoadingScene));
}

// The level is stored first because LoadCurrentLevelScene reads it back from the store. It stays
// stored even when the load is then skipped for lack of scene lists.
void GameManager::LoadLevelSceneByLevelNo(int levelNo, bool showLoadingScene) {
    PlayerPrefKeys::SetCurrentLevel(levelNo);
    LoadCurrentLevelScene(showLoadingScene);
}

void GameManager::LoadLevelSelectScene(bool showLoadingScene) {
    if (!HasSettings()) return;
    StartCoroutine(LoadSceneRoutine(sceneLoadSettingsSo->levelSelectScene.Name(), showLoadingScene));
}

// The name is taken by value because the coroutine outlives its caller's local string. After one
// frame it starts the optional loading scene, then the target scene, and polls once a frame until
// the target is done.
Routine GameManager::LoadSceneRoutine(std::string sceneName, bool showLoadingScene) {
    co_await NextFrame{};
    float remaining = 0.0f;
    Engine& engine = Engine::Current();
    std::string loadingScene;
    if (showLoadingScene) {
        loadingScene = sceneLoadSettingsSo->loadingScene.Name();
        engine.Scenes().LoadSceneAsync(loadingScene, LoadSceneMode::Single);
    }
    std::shared_ptr<AsyncOperation> operation = engine.Scenes().LoadSceneAsync(sceneName, LoadSceneMode::Single);
    _asyncOperation = operation;
    // Activation is held from the start, so the loop below decides when the new scene takes over.
    operation->SetAllowSceneActivation(false);
    while (!operation->IsDone() || remaining > 0.0f) {
        remaining -= engine.Clock().DeltaTime();
        // remaining starts at 0, so it adds no wait and progress alone decides. The last test
        // makes this branch run once, so the loading scene's unload is requested only once.
        if (operation->Progress() >= 0.9f && remaining <= 0.0f && !operation->AllowSceneActivation()) {
            operation->SetAllowSceneActivation(true);
            if (showLoadingScene) engine.Scenes().UnloadSceneAsync(loadingScene);
        }
        co_await NextFrame{};
    }
}

}  // namespace blush
