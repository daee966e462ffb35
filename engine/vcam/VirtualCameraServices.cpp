#include "engine/vcam/VirtualCameraServices.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraKeepOut.h"
#include "engine/vcam/FollowStage.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace blush {

void InstallVirtualCameraServices(Engine& engine) {
    TypeRegistry& types = engine.Types();
    types.RegisterComponent<VirtualCamera>("VirtualCamera");
    types.RegisterComponent<FollowStage>("FollowStage");
    types.RegisterComponent<NoiseStage>("NoiseStage");
    types.RegisterComponent<CameraBrain>("CameraBrain");
    types.RegisterComponent<CameraKeepOut>("CameraKeepOut");
    engine.Statics<VirtualCameraRegistry>().Install(engine);
}

}  // namespace blush
