#include "framework/FrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/input/InputManager.h"
#include "framework/input/PointerDispatcher.h"
#include "framework/timer/Timer.h"

namespace blush {

void RegisterFrameworkTypes(TypeRegistry& types) {
    types.RegisterComponent<PointerDispatcher>("PointerDispatcher");
    types.RegisterComponent<InputManager>("InputManager");
    types.RegisterComponent<Timer::TimerHook>("TimerHook");
}

}  // namespace blush
