/*
 * Binds the component classes of the hints, the task list and the paint effects to their scene
 * strings. The strings must keep matching the scene files even if a class is renamed; nothing is
 * created here.
 */
#include "game/makeup/HintTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/makeup/Order.h"
#include "game/makeup/ParticleManager.h"
#include "game/makeup/ParticlePosition.h"
#include "game/makeup/PoofParticle.h"
#include "game/makeup/TaskManager.h"
#include "game/makeup/WarningManager.h"

namespace blush {

void RegisterHintTypes(TypeRegistry& types) {
    types.RegisterComponent<WarningManager>("WarningManager");
    types.RegisterComponent<TaskManager>("TaskManager");
    types.RegisterComponent<Order>("Order");
    types.RegisterComponent<ParticleManager>("ParticleManager");
    types.RegisterComponent<PoofParticle>("PoofParticle");
    types.RegisterComponent<ParticlePosition>("ParticlePosition");
}

}  // namespace blush
