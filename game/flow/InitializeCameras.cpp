/*
 * Exposes four camera references to reflection under their member names, so scene data can fill
 * them.
 */
#include "game/flow/InitializeCameras.h"

#include "engine/core/Reflection.h"
#include "engine/vcam/VirtualCamera.h"

namespace blush {

void InitializeCameras::Reflect(Fields& fields) {
    fields.Field("_mainCam", _mainCam);
    fields.Field("_endGame", _endGame);
    fields.Field("_success", _success);
    fields.Field("_failCam", _failCam);
}

}  // namespace blush
