/*
 * Ties both pooler classes to the names under which the type registry knows them.
 */
#include "framework/pool/PoolTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/pool/ObjectPooler.h"
#include "framework/pool/ParticlePooler.h"

namespace blush {

void RegisterPoolTypes(TypeRegistry& types) {
    types.RegisterComponent<ObjectPooler>("ObjectPooler");
    types.RegisterComponent<ParticlePooler>("ParticlePooler");
}

}  // namespace blush
