#include "framework/FrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/input/InputManager.h"
#include "framework/input/PointerDispatcher.h"

namespace blush {

void RegisterFrameworkTypes(TypeRegistry& types) {
    types.RegisterComponent<PointerDispatcher>("PointerDispatcher");
    types.RegisterComponent<InputManager>("InputManager");
}

}  // namespace blush
