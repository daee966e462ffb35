#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/MeshBvh.h"
#include "engine/render/Mesh.h"

namespace blush {

class Camera;
struct PaintableObject;

// Whether a paint blob lies on a face region's mask, as the player sees it. The blob is a disc
// of `radius` around `centre`, across `normal`; its centre and eight points around its rim are
// each cast from the camera onto the region's paint layer (the sub-mesh `MatIndex` of the
// region renderer's mesh, through the paint layer's uv set), and every one of them must meet it
// on a mask texel at least half opaque.
//
// Keeps a search tree over the last region mesh it was asked about, rebuilt when the mesh, its
// version or the sub-mesh change.
class RegionCover {
public:
    enum class Answer {
        Inside,
        // Some point misses the paint layer or meets a transparent part of the mask.
        Outside,
        // The region has no renderer with a mesh filter's mesh, no mask, or no such sub-mesh or
        // uv set: nothing can be said.
        Unknown,
    };

    Answer Covers(const PaintableObject& region, const Camera& camera, const Vector3& centre,
                  const Vector3& normal, float radius);

    // Points cast around the rim, besides the centre.
    static constexpr int kRimPoints = 8;
    // Mask alpha from which a texel belongs to the region.
    static constexpr float kOpaqueAlpha = 0.5f;

private:
    const MeshBvh* TreeFor(const Mesh& mesh, int subMesh);

    Ref<Mesh> _mesh;
    std::uint64_t _version = 0;
    int _subMesh = -1;
    MeshBvh _tree;
};

}  // namespace blush
