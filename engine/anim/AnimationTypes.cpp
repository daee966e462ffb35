/*
 * Binds C++ types to their registry names: Animator goes in as a component, AnimatorController as
 * a data asset.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterAnimationTypes(TypeRegistry& types) {
    types.RegisterComponent<Animator>("Animator");
    types.RegisterDataAsset<AnimatorController>("AnimatorController");
}

}  // namespace blush
