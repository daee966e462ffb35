/*
 * Binds the component classes of the customer, the stage and the level's outcome to the strings by
 * which scenes refer to them. The one function makes a single pass over the registry it is given,
 * creates no component and keeps no state.
 */
#include "game/makeup/CustomerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/makeup/EndGamePanel.h"
#include "game/makeup/EnvironmentController.h"
#include "game/makeup/Eyeleashes.h"
#include "game/makeup/ModelController.h"
#include "game/makeup/NPCController.h"
#include "game/makeup/PlayerFollower.h"
#include "game/makeup/PreserveRotation.h"
#include "game/makeup/ReMesh.h"
#include "game/makeup/SelfDestroy.h"
#include "game/makeup/StageEndController.h"
#include "game/makeup/TableCollider.h"
#include "game/makeup/UIController.h"
#include "game/makeup/Waypoint.h"
#include "game/makeup/WorldTimer.h"

namespace blush {

// Each string is a literal separate from its class name, so a class can be renamed freely while
// its string must stay as the scenes spell it. A new entry also needs its header above.
void RegisterCustomerTypes(TypeRegistry& types) {
    types.RegisterComponent<NPCController>("NPCController");
    types.RegisterComponent<Waypoint>("Waypoint");
    types.RegisterComponent<ReMesh>("ReMesh");
    types.RegisterComponent<EnvironmentController>("EnvironmentController");
    types.RegisterComponent<TableCollider>("TableCollider");
    types.RegisterComponent<PreserveRotation>("PreserveRotation");
    types.RegisterComponent<PlayerFollower>("PlayerFollower");
    types.RegisterComponent<ModelController>("ModelController");
    types.RegisterComponent<Eyeleashes>("Eyeleashes");
    types.RegisterComponent<UIController>("UIController");
    types.RegisterComponent<EndGamePanel>("EndGamePanel");
    types.RegisterComponent<WorldTimer>("WorldTimer");
    types.RegisterComponent<SelfDestroy>("SelfDestroy");
    types.RegisterComponent<StageEndController>("StageEndController");

}

}  // namespace blush
