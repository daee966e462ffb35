#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class Mesh;
class MeshCollider;
class SkinnedMeshRenderer;

// Keeps a mesh collider in step with the pose of a skinned mesh, so that rays hit the customer
// as it is posed now (seated) rather than as it was modelled. The baked mesh belongs to this
// component; each rebuild replaces the previous one.
class ReMesh final : public Component {
public:
    ReMesh();
    ~ReMesh() override;

    // Bakes the skinned mesh's current pose into a new mesh and gives it to the collider (none
    // first, then the new mesh, so the collider rebuilds its shape). A missing collider or
    // skinned mesh is logged as an error and nothing changes.
    void ReMeshNow();
    // Puts the painted texture of every paintable texture on this object and its active
    // descendants back into its material slot.
    void RefreshTextures();

    // The mesh the last rebuild baked; nullptr before the first.
    const Mesh* BakedMesh() const { return _baked.get(); }

    // "_collider" (a MeshCollider), "_mesh" (a SkinnedMeshRenderer); methods "ReMeshNow",
    // "RefreshTextures".
    void Reflect(Fields& fields) override;

private:
    Ref<MeshCollider> _collider;
    Ref<SkinnedMeshRenderer> _mesh;
    std::unique_ptr<Mesh> _baked;
};

}  // namespace blush
