#include "engine/particles/ParticleTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterParticleTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
