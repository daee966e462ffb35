/*
 * Fills the level-select grid from the stored progress and starts the level that is clicked. Start
 * copies the template under its own parent and gives each copy its number and stage through
 * LevelUI::Setup. A click comes back through OnLevelUIClicked.
 */
#include "game/flow/LevelUIController.h"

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
    // Stored before the load, which picks its scene from this value.
    PlayerPrefKeys::SetCurrentLevel(buttonId);
    GameManager::Instance()->LoadCurrentLevelScene(false);
    isLoadingScene = true;
}

void LevelUIController::Reflect(Fields& fields) {
    // The member has another name because template is a C++ keyword.
    fields.Field("template", levelTemplate);
    fields.Field("UnlockAll", UnlockAll);
}

}  // namespace blush
