#pragma once

namespace blush {

class TypeRegistry;

// Registers the animation layer's component and asset types (animators, their controllers) by the names scene files use.
void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace blush
