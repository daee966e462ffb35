#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshBvh.h"
#include "engine/render/Mesh.h"

namespace blush {

// A triangle mesh as a collider, placed by its object's transform. Ray casts test its triangles
// (from either side) through a hierarchy built in the mesh's space at the first cast after the
// mesh's Version() changes or the mesh is set again; hits report the triangle, its barycentric
// weights and both texture-coordinate sets. Trigger overlaps use its world bounds, taken from its
// vertices, so a mesh that changes every frame costs overlaps no rebuild.
class MeshCollider final : public Collider {
public:
    Ref<Mesh> SharedMesh() const { return _sharedMesh; }
    // Setting a mesh, even the same one, rebuilds the hierarchy at the next query: how a mesh
    // edited without MarkChanged (a baked skinned mesh) is brought in.
    void SetSharedMesh(Ref<Mesh> mesh);

    Bounds GetBounds() const override;
    OverlapVolume Volume() const override;
    bool CastShape(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                   RaycastHit& hit) const override;
    // "isTrigger", "sharedMesh".
    void Reflect(Fields& fields) override;

    // The hierarchy for the current mesh (built now if stale); empty without a mesh.
    const MeshBvh& Hierarchy() const;
    // How many times the hierarchy was built.
    int BuildCount() const { return _buildCount; }

private:
    // What a derived value was made from; stale until made from the current mesh and version.
    struct Source {
        const Mesh* mesh = nullptr;
        std::uint64_t version = 0;
        bool stale = true;
        bool Matches(const Mesh* current) const {
            return !stale && current == mesh && (!current || current->Version() == version);
        }
        void Set(const Mesh* current) {
            mesh = current;
            version = current ? current->Version() : 0;
            stale = false;
        }
    };

    // The mesh's bounds in its own space; false without triangles.
    bool LocalBounds(Bounds& bounds) const;

    Ref<Mesh> _sharedMesh;
    mutable MeshBvh _bvh;
    mutable Source _bvhSource;
    mutable Bounds _localBounds;
    mutable bool _hasBounds = false;
    mutable Source _boundsSource;
    mutable int _buildCount = 0;
};

}  // namespace blush
