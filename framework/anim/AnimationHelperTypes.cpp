#include "framework/anim/AnimationHelperTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterAnimationHelperTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
