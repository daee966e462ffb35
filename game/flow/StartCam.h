#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks the virtual camera of the level's play; CameraManager finds its object by this type, inactive ones included.
class StartCam final : public Component {};

}  // namespace blush
