/*
 * Looks up the object's MeshFilter on each call, so the bounds follow a changed mesh without
 * caching here.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace blush {

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    return mesh ? mesh->GetBounds() : Bounds{};
}

}  // namespace blush
