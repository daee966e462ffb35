#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace blush {

// A named set of per-vertex offsets of a mesh (a smile, a raised brow). At weight 100 every
// vertex moves by its full delta; weights blend linearly and add up across shapes.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    // One per vertex, or empty when the shape leaves the normals alone.
    std::vector<Vector3> deltaNormals;
};

}  // namespace blush
