#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks the virtual camera of the end sequence's end; CameraManager finds its object by this type, inactive ones included.
class EndgameEndCam final : public Component {};

}  // namespace blush
