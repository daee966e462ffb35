/*
 * Ties the ParticleSystem class to its type name in the registry passed in.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace blush {

void RegisterParticleTypes(TypeRegistry& types) {
    types.RegisterComponent<ParticleSystem>("ParticleSystem");
}

}  // namespace blush
