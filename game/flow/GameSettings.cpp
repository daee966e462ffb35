#include "game/flow/GameSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/flow/GameSettingsSO.h"

namespace blush {

Ref<GameSettingsSO> GameSettings::GameSettingsSo() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return {};
    return engine->Loaded().Load<GameSettingsSO>(SETTINGSFILEPATH);
}

Ref<SceneLoadSettingsSO> GameSettings::SelectedSceneLoadSettings() {
    Ref<GameSettingsSO> settings = GameSettingsSo();
    return settings ? settings->SelectedSceneLoadSettings : Ref<SceneLoadSettingsSO>();
}

// The change goes into the loaded instance; nothing here writes it back to a file.
void GameSettings::SetSelectedSceneLoadSettings(SceneLoadSettingsSO* value) {
    if (Ref<GameSettingsSO> settings = GameSettingsSo()) settings->SelectedSceneLoadSettings = value;
}

bool GameSettings::IsUsingLevelScene() {
    // One lookup serves both the presence test and the read.
    Ref<GameSettingsSO> settings = GameSettingsSo();
    return settings && settings->IsUsingLevelScene();
}

bool GameSettings::DebugControlsOn() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine && engine->Options().debugControls) return true;
    Ref<GameSettingsSO> settings = GameSettingsSo();
    return settings && settings->IsDebugBuild;
}

void GameSettings::SetIsUsingLevelScene(bool value) {
    if (Ref<GameSettingsSO> settings = GameSettingsSo()) settings->SetIsUsingLevelScene(value);
}

}  // namespace blush
