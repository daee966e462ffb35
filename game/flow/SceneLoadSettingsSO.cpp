/*
 * Registers the three single scenes and the three scene lists under their member names, the keys
 * by which reflection knows them.
 */
#include "game/flow/SceneLoadSettingsSO.h"

#include "engine/core/Reflection.h"

namespace blush {

void SceneLoadSettingsSO::Reflect(Fields& fields) {
    fields.Field("splashScene", splashScene);
    fields.Field("levelSelectScene", levelSelectScene);
    fields.Field("loadingScene", loadingScene);
    fields.Field("tutorialScenes", tutorialScenes);
    fields.Field("gameSceneList", gameSceneList);
    fields.Field("otherScenes", otherScenes);
}

}  // namespace blush
