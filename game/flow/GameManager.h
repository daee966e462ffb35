#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "framework/Singleton.h"
#include "framework/events/CallbackList.h"

namespace blush {

class AsyncOperation;
class Routine;
class SceneLoadSettingsSO;

// Chooses and loads the level scenes. Lives in the first scene and survives every scene load.
class GameManager final : public Singleton<GameManager> {
public:
    // Raised, when it has subscribers, after a scene whose name contains "GameScene" has loaded.
    static CallbackList<>& OnGameSceneLoaded();

    // The scene of level L (stored "CurrentLevel"): tutorial scene L - 1 while L is within the
    // T tutorial scenes, then game scene (L - T - 1) mod G. Throws std::out_of_range when the
    // chosen list has no such entry (an empty list included); no load starts then.
    static std::string SceneNameForLevel(const SceneLoadSettingsSO& settings, int level);

    // Loads the current level's scene (through the loading scene when asked).
    void LoadCurrentLevelScene(bool showLoadingScene = false);
    // Makes `levelNo` current, then loads it.
    void LoadLevelSceneByLevelNo(int levelNo, bool showLoadingScene = false);
    void LoadLevelSelectScene(bool showLoadingScene = false);

    const Ref<SceneLoadSettingsSO>& SceneLoadSettings() const { return sceneLoadSettingsSo; }

    void Awake() override;

private:
    Routine LoadSceneRoutine(std::string sceneName, bool showLoadingScene);
    bool HasSettings() const;

    Ref<SceneLoadSettingsSO> sceneLoadSettingsSo;
    std::shared_ptr<AsyncOperation> _asyncOperation;
    Subscription _sceneLoaded;
};

}  // namespace blush
