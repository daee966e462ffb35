#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/paint/SphereStamp.h"
#include "engine/paint/TriangleTree.h"
#include "engine/render/Mesh.h"

namespace blush {

class GameObject;
class MeshFilter;
class SkinnedMeshRenderer;

// The triangles a paintable texture paints on: one sub-mesh of its object's mesh as it is drawn
// (the MeshFilter's mesh, or the SkinnedMeshRenderer's mesh baked with its blend shapes and
// pose), with one uv set, and a TriangleTree over them in the object's space. The tree is built
// again only when the mesh, its Version(), the sub-mesh or the uv set changes, or when a skinned
// mesh bakes to other positions (it is baked at most once per frame).
class PaintSurface {
public:
    // Brings the triangles up to date with `object`'s renderer; false, with one error line per
    // new cause, when there is nothing to paint on (no mesh, no such uv set).
    bool Refresh(const GameObject& object, int subMesh, int uvSet);

    // Whether the sphere (world centre and radius) meets the box around the triangles placed in
    // the world by `localToWorld`: a stamp that does not cannot reach the surface.
    bool MayReach(const Matrix4x4& localToWorld, const Vector3& centre, float radius) const;

    // Feeds `stamp` every triangle near the sphere (world centre and radius), placed in the world
    // by `localToWorld`; true when the sphere reaches one of them.
    bool Stamp(const Matrix4x4& localToWorld, const Vector3& centre, float radius,
               SphereStamp& stamp) const;

    // How many times the tree was built.
    int BuildCount() const { return _buildCount; }

private:
    // What the triangles were made from.
    struct Source {
        const Mesh* mesh = nullptr;
        std::uint64_t version = 0;
        int subMesh = -1;
        int uvSet = -1;
        bool operator==(const Source&) const = default;
    };

    bool Rebuild(const Mesh& mesh, const Source& source, const std::string& what);
    bool Fail(const std::string& problem);

    Source _source;
    bool _usable = false;
    std::vector<Vector3> _positions;
    std::vector<Vector2> _uv;
    std::vector<std::uint32_t> _indices;
    TriangleTree _tree;
    int _buildCount = 0;
    std::string _problem;

    Mesh _baked;
    std::int64_t _bakedFrame = -1;

    mutable Matrix4x4 _cachedLocalToWorld = Matrix4x4::Zero;
    mutable Matrix4x4 _cachedWorldToLocal = Matrix4x4::Zero;
    // The world box of the triangles under _cachedLocalToWorld, for the tree built _buildCount.
    mutable Vector3 _worldMin;
    mutable Vector3 _worldMax;
    mutable int _worldBoxBuild = -1;

    // Brings the cached matrices and world box up to date with `localToWorld`.
    void Place(const Matrix4x4& localToWorld) const;
    // Brings the triangles' texel set-ups up to date with a texture of width x height, and,
    // given `blocks`, which of them the mask leaves without paint.
    void SetUpTexels(int width, int height, const MaskBlocks* blocks) const;

    // Per triangle: its uv set up for a texture of _texelWidth x _texelHeight (as of build
    // _texelBuild), and whether the blocks of _maskedBlocks (at _maskedGeneration) show no alpha
    // in its box.
    mutable std::vector<TexelTriangle> _texel;
    mutable int _texelWidth = 0;
    mutable int _texelHeight = 0;
    mutable int _texelBuild = -1;
    mutable std::vector<std::uint8_t> _maskedOut;
    // The spans of triangle t are _spans[_spanStart[t]] up to _spans[_spanStart[t + 1]].
    mutable std::vector<TexelSpan> _spans;
    mutable std::vector<std::uint32_t> _spanStart;
    // Per triangle: its world set-up, valid while its _worldEpoch entry is _epoch (bumped when
    // the placement or the texel set-ups change), made when a stamp first needs it.
    mutable std::vector<WorldTriangle> _world;
    mutable std::vector<std::uint32_t> _worldEpoch;
    mutable std::uint32_t _epoch = 1;
    mutable const MaskBlocks* _maskedBlocks = nullptr;
    mutable std::uint64_t _maskedGeneration = 0;

    // A node of the tree as a whole, for stamps that hold all its triangles (SphereStamp::Holds):
    // the spans of its triangles merged into runs, _groupRuns[runFirst] up to _groupRuns[runEnd]
    // (known once `built`, for the texel set-ups), the same without the triangles the mask
    // leaves without paint, in _maskedGroupRuns (for mask epoch `maskedAt`), and the box in the
    // world around their corners and texel boxes (for placement epoch `epoch`).
    struct Group {
        std::uint32_t runFirst = 0;
        std::uint32_t runEnd = 0;
        std::uint32_t maskedFirst = 0;
        std::uint32_t maskedEnd = 0;
        std::uint32_t maskedAt = 0;
        std::uint32_t epoch = 0;
        bool built = false;
        // Every triangle that covers texels is SphereStamp::Holdable.
        bool holdable = false;
        // Every triangle that covers texels is usable in the world (as of `epoch`).
        bool usable = false;
        Vector3 min;
        Vector3 max;
    };
    // Per tree node, reset with the texel set-ups.
    mutable std::vector<Group> _groups;
    mutable std::vector<TexelSpan> _groupRuns;
    // Reset whenever _maskedOut is worked out again (which bumps _maskedEpoch).
    mutable std::vector<TexelSpan> _maskedGroupRuns;
    mutable std::uint32_t _maskedEpoch = 0;
    mutable std::vector<TexelSpan> _mergeScratch;

    // The world set-up of a triangle, made for the current placement epoch if need be.
    const WorldTriangle& WorldOf(std::uint32_t triangle, const Matrix4x4& localToWorld) const;
    // Covers the triangles of tree node `node` at once when the stamp holds them all; false,
    // covering nothing, when it does not (or the node is not worth taking whole).
    bool StampWhole(std::uint32_t node, const Matrix4x4& localToWorld, bool masked, SphereStamp& stamp) const;
    void BuildGroup(std::uint32_t node, Group& group) const;
    // Appends to `runs` the spans of the node's triangles (without those the mask leaves without
    // paint when `masked`) merged row by row, from `first` up to `end`.
    void MergeSpans(std::uint32_t node, bool masked, std::vector<TexelSpan>& runs, std::uint32_t& first,
                    std::uint32_t& end) const;
    void PlaceGroup(std::uint32_t node, Group& group, const Matrix4x4& localToWorld) const;

    // The object's renderer components, looked up again only when the engine's scene version
    // moves on (a component added, removed, switched on or off, ...).
    Ref<SkinnedMeshRenderer> _skinned;
    Ref<MeshFilter> _filter;
    std::uint64_t _componentsVersion = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace blush
