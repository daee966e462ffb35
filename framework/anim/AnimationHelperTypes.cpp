/*
 * Adds TestAnimation to the registry; its base, AnimationController, gets no entry here.
 */
#include "framework/anim/AnimationHelperTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/anim/TestAnimation.h"

namespace blush {

void RegisterAnimationHelperTypes(TypeRegistry& types) {
    types.RegisterComponent<TestAnimation>("TestAnimation");
}

}  // namespace blush
