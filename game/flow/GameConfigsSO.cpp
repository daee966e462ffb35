/*
 * Loads the product identity asset by name, copies it, and binds its members to the field names
 * used in asset data.
 */
#include "game/flow/GameConfigsSO.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace blush {

// The base starts fresh, not copied from other. The list is kept by hand: a new member left out of
// it keeps its default in the copy, as icon stays none.
GameConfigsSO::GameConfigsSO(const GameConfigsSO& other)
    : DataAsset(),
      companyName(other.companyName),
      teamID(other.teamID),
      productName(other.productName),
      bundleID(other.bundleID),
      version(other.version),
      buildNo(other.buildNo) {}

Ref<GameConfigsSO> GameConfigsSO::GetGameConfigsSO() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return {};
    return engine->Loaded().Load<GameConfigsSO>(CONFIGSFILEPATH);
}

void GameConfigsSO::Reflect(Fields& fields) {
    fields.Field("companyName", companyName);
    fields.Field("teamID", teamID);
    fields.Field("productName", productName);
    fields.Field("bundleID", bundleID);
    fields.Field("version", version);
    fields.Field("buildNo", buildNo);
    fields.Field("icon", icon);
}

}  // namespace blush
