#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "game/flow/SceneReference.h"

namespace blush {

// The game's scene lists: levels 1 to T are the tutorial scenes in order, later levels cycle
// through the game scenes.
class SceneLoadSettingsSO final : public DataAsset {
public:
    SceneReference splashScene;
    SceneReference levelSelectScene;
    SceneReference loadingScene;
    std::vector<SceneReference> tutorialScenes;
    std::vector<SceneReference> gameSceneList;
    std::vector<SceneReference> otherScenes;

    void Reflect(Fields& fields) override;
};

}  // namespace blush
