/*
 * Registers the shake, billboard and Utils components under fixed strings; Utils lives in
 * framework/util but is entered here with the camera types.
 */
#include "framework/camera/CameraHelperTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/camera/BillboardUI.h"
#include "framework/camera/CameraShake.h"
#include "framework/util/Utils.h"

namespace blush {

void RegisterCameraHelperTypes(TypeRegistry& types) {
    types.RegisterComponent<CameraShake>("CameraShake");
    types.RegisterComponent<BillboardUI>("BillboardUI");
    types.RegisterComponent<Utils>("Utils");
}

}  // namespace blush
