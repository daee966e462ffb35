#pragma once

#include "engine/core/Component.h"

namespace blush {

// Marks the virtual camera of a failed level; CameraManager finds its object by this type, inactive ones included.
class FailGameCam final : public Component {};

}  // namespace blush
