#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace blush {

struct RenderStats;

// One mesh on the GPU: a vertex array with positions, normals and both uv sets interleaved,
// and one index range per sub-mesh.
struct GpuMesh {
    struct Range {
        std::uint32_t first = 0;  // index of the range's first index in the index buffer
        std::uint32_t count = 0;
    };
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::vector<Range> subMeshes;
};

// The GPU copies of the engine's meshes. A mesh is uploaded when first drawn and again only
// when its Version() changed. A skinned renderer is baked (SkinnedMeshRenderer::BakeMesh) into
// its own mesh only in frames where what deforms it changed: its shared mesh, blend-shape
// weights, pose or the placement of its bones relative to it. Copies of destroyed meshes and
// renderers are deleted at the end of the frame.
//
// Needs a current GL context from the first call to Shutdown.
class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void Shutdown();

    // The mesh's GPU copy, uploaded first when it changed; nullptr for a mesh without
    // triangles.
    const GpuMesh* For(const Mesh& mesh, RenderStats& stats);
    // The renderer's deformed mesh, baked and uploaded first when its inputs changed; nullptr
    // without a shared mesh or triangles.
    const GpuMesh* ForSkinned(const SkinnedMeshRenderer& renderer, RenderStats& stats);

    // Deletes the copies of meshes and renderers that no longer exist.
    void EndFrame();

private:
    struct Entry {
        Ref<Object> owner;
        // The mesh's version when uploaded; for skinned renderers the shared mesh's when baked.
        std::uint64_t version = 0;
        std::uint64_t sourceId = 0;
        GpuMesh gpu;
        bool empty = true;
        // Skinned renderers: the baked mesh and the weights, pose and bone placements it was
        // baked with.
        std::unique_ptr<Mesh> baked;
        std::vector<float> bakeKey;
    };

    void Upload(Entry& entry, const Mesh& mesh, RenderStats& stats);
    // Blend-shape weights, the pose and the bones' placements relative to the renderer.
    static std::vector<float> BakeKey(const SkinnedMeshRenderer& renderer);
    static void Release(GpuMesh& gpu);

    std::unordered_map<std::uint64_t, Entry> _meshes;
    std::unordered_map<std::uint64_t, Entry> _skinned;
};

}  // namespace blush
