#pragma once

namespace blush {

class TypeRegistry;

// Registers the particle layer's component types by the names scene files use.
void RegisterParticleTypes(TypeRegistry& types);

}  // namespace blush
