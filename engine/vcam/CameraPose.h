#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace blush {

// Where a camera is and how it sees: world position, world rotation and vertical field of view
// in degrees.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;
};

}  // namespace blush
