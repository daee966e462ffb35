#include "game/flow/LevelUIController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelUI.h"
#include "game/flow/PlayerPrefKeys.h"
#include "game/flow/SceneLoadSettingsSO.h"

namespace blush {

namespace {

int GameSceneCount() {
    Ref<SceneLoadSettingsSO> settings = GameSettings::SelectedSceneLoadSettings();
    if (!settings) {
        Engine::Current().Log().Error("LevelUIController: no scene lists in the game settings; no level is listed");
        return 0;
    }
    return static_cast<int>(settings->gameSceneList.size());
}

}  // namespace

void LevelUIController::Start() {
    content = levelTemplate->transform().Parent();
    for (int i = 0; i < 2 * GameSceneCount(); ++i) {
        const int levelId = i + 1;
        LevelUIStage stage = LevelUIStage::Success;
        const int reached = PlayerPrefKeys::ReachedLevel();
        // With reached level 3, levels 1 and 2 stay Success, level 3 (i = 2) is CurrentLevel, and
        // level 4 (i = 3) is Locked. UnlockAll leaves every button at Success.
        if (!UnlockAll && levelId >= reached) stage = i < reached ? LevelUIStage::CurrentLevel : LevelUIStage::Locked;
        GameObject* copy = Instantiate(levelTemplate->gameObject(), content.Get());
        copy->SetActive(true);
        copy->GetComponent<LevelUI>()->Setup(levelId, this, stage);
    }
}

void LevelUIController::OnLevelUIClicked(int buttonId) {
    if (isLoadingScene) return;
    // The game manager comes with the first scene; a level-select scene opened on its own has
    // none to load a level through.
    Ref<GameManager> game = GameManager::Instance();
    if (!game) {
        Engine::Current().Log().Error("LevelUIController: no GameManager to load level " + std::to_string(buttonId) +
                                          " (the level select was opened without the game's first scene)",
                                      this);
        return;
    }
    PlayerPrefKeys::SetCurrentLevel(buttonId);
    game->LoadCurrentLevelScene(false);
    isLoadingScene = true;
}

void LevelUIController::Reflect(Fields& fields) {
    // The member has another name because template is a C++ keyword.
    fields.Field("template", levelTemplate);
    fields.Field("UnlockAll", UnlockAll);
}

}  // namespace blush
