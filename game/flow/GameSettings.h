#pragma once

#include "engine/core/Ref.h"

namespace blush {

class GameSettingsSO;
class SceneLoadSettingsSO;

// Access to the "GameSettings" asset. Every call loads it by name again (the engine keeps one
// shared instance per name), so there is no copy of its own.
class GameSettings {
public:
    static constexpr const char* SETTINGSFILEPATH = "GameSettings";

    // The asset, or none (with the loader's error line) when it is absent.
    static Ref<GameSettingsSO> GameSettingsSo();
    // The scene lists in use; none when the asset is absent.
    static Ref<SceneLoadSettingsSO> SelectedSceneLoadSettings();
    static void SetSelectedSceneLoadSettings(SceneLoadSettingsSO* settings);
    // The asset's flag; false when the asset is absent.
    static bool IsUsingLevelScene();
    static void SetIsUsingLevelScene(bool value);
    // Whether the debug tools are shown: the asset's IsDebugBuild, or the host's --debug
    // (EngineOptions::debugControls) whatever the asset says.
    static bool DebugControlsOn();
};

}  // namespace blush
