/*
 * Ties the TweenAnimation class to the string that scene files use for it, so changing that string
 * breaks them.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace blush {

void RegisterTweenTypes(TypeRegistry& types) {
    types.RegisterComponent<TweenAnimation>("TweenAnimation");
}

}  // namespace blush
