#include "engine/anim/AnimationTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterAnimationTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
