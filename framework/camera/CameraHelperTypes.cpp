#include "framework/camera/CameraHelperTypes.h"

#include "engine/core/TypeRegistry.h"

namespace blush {

void RegisterCameraHelperTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace blush
