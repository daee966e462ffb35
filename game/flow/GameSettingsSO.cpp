/*
 * Binds the settings members, the private level-scene flag among them, to their names in asset
 * data.
 */
#include "game/flow/GameSettingsSO.h"

#include "engine/core/Reflection.h"

namespace blush {

void GameSettingsSO::Reflect(Fields& fields) {
    fields.Field("SelectedSceneLoadSettings", SelectedSceneLoadSettings);
    fields.Field("IsUsingLevelScene", _isUsingLevelScene);
    fields.Field("IsDebugBuild", IsDebugBuild);
}

}  // namespace blush
