#include "engine/vcam/VirtualCameraServices.h"

#include "engine/core/Engine.h"

namespace blush {

void InstallVirtualCameraServices(Engine& engine) {
    (void)engine;
}

}  // namespace blush
