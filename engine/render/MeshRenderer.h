#pragma once

#include "engine/render/Renderer.h"

namespace blush {

// Draws the mesh of its object's MeshFilter, sub-mesh i with material slot i.
class MeshRenderer final : public Renderer {
public:
    // The bounds of the filter's mesh; an empty box at the origin without one.
    Bounds localBounds() const override;
};

}  // namespace blush
