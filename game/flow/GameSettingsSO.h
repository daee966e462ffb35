#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/flow/SceneLoadSettingsSO.h"

namespace blush {

// The game's settings asset, "GameSettings": the scene lists in use and the debug switch.
class GameSettingsSO final : public DataAsset {
public:
    Ref<SceneLoadSettingsSO> SelectedSceneLoadSettings;
    bool IsDebugBuild = true;

    bool IsUsingLevelScene() const { return _isUsingLevelScene; }
    void SetIsUsingLevelScene(bool value) { _isUsingLevelScene = value; }

    void Reflect(Fields& fields) override;

private:
    bool _isUsingLevelScene = false;
};

}  // namespace blush
