#include "framework/FrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/anim/AnimationHelperTypes.h"
#include "framework/camera/CameraHelperTypes.h"
#include "framework/events/EventTypes.h"
#include "framework/haptics/HapticTypes.h"
#include "framework/input/InputManager.h"
#include "framework/input/PointerDispatcher.h"
#include "framework/pool/PoolTypes.h"
#include "framework/timer/Timer.h"

namespace blush {

void RegisterFrameworkTypes(TypeRegistry& types) {
    types.RegisterComponent<PointerDispatcher>("PointerDispatcher");
    types.RegisterComponent<InputManager>("InputManager");
    types.RegisterComponent<Timer::TimerHook>("TimerHook");
    RegisterPoolTypes(types);
    RegisterAnimationHelperTypes(types);
    RegisterCameraHelperTypes(types);
    RegisterHapticTypes(types);
    RegisterEventTypes(types);
}

}  // namespace blush
