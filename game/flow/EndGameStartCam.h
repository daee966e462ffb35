#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks the virtual camera of the end sequence's start; CameraManager finds its object by this type, inactive ones included.
class EndGameStartCam final : public Component {};

}  // namespace blush
