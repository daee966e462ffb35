#include "engine/paint/PaintSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/paint/SphereStamp.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace blush {

// Repeated calls with the same text log once; a successful Rebuild clears the text, so the same
// problem is logged again if it returns.
bool PaintSurface::Fail(const std::string& problem) {
    if (problem != _problem) {
        _problem = problem;
        Engine::Current().Log().Error(problem);
    }
    _usable = false;
    _tree.Clear();
    return false;
}

bool PaintSurface::Refresh(const GameObject& object, int subMesh, int uvSet) {
    const std::uint64_t version = Engine::Current().SceneVersion();
    if (version != _componentsVersion) {
        _componentsVersion = version;
        _skinned = object.GetComponent<SkinnedMeshRenderer>();
        _filter = _skinned ? nullptr : object.GetComponent<MeshFilter>();
    }
    const auto where = [&object] { return "Paintable texture on \"" + object.Name() + "\""; };
    if (const SkinnedMeshRenderer* skinned = _skinned.Get()) {
        const Mesh* mesh = skinned->sharedMesh();
        if (!mesh)
            return Fail(where() + ": its skinned mesh renderer has no mesh, so nothing is painted");
        const Source source{mesh, mesh->Version(), subMesh, uvSet};
        const std::int64_t frame = Engine::Current().Clock().FrameCount();
        if (_usable && source == _source && frame == _bakedFrame)
            return true;
        skinned->BakeMesh(_baked);
        _bakedFrame = frame;
        if (_usable && source == _source && _baked.vertices == _positions)
            return true;
        return Rebuild(_baked, source, where());
    }
    const MeshFilter* filter = _filter.Get();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh)
        return Fail(where() + ": the object has no mesh (a MeshFilter's or a SkinnedMeshRenderer's), so nothing is painted");
    const Source source{mesh, mesh->Version(), subMesh, uvSet};
    if (_usable && source == _source)
        return true;
    return Rebuild(*mesh, source, where());
}

bool PaintSurface::Rebuild(const Mesh& mesh, const Source& source, const std::string& what) {
    _source = source;
    const std::vector<Vector2>& uv = source.uvSet == 1 ? mesh.uv2 : mesh.uv;
    if (uv.size() != mesh.vertices.size() || uv.empty())
        return Fail(what + ": the mesh \"" + mesh.Name() + "\" has no uv set " + std::to_string(source.uvSet) +
                    " (one per vertex), so nothing is painted");
    if (mesh.SubMeshCount() == 0 || mesh.TriangleCount() == 0)
        return Fail(what + ": the mesh \"" + mesh.Name() + "\" has no triangles, so nothing is painted");
    // A material index past the last sub-mesh paints the last one: index 3 on a mesh of 2
    // sub-meshes gives 1.
    const int subMesh = std::clamp(source.subMesh, 0, mesh.SubMeshCount() - 1);
    _positions = mesh.vertices;
    _uv = uv;
    _indices = mesh.GetTriangles(subMesh);
    _tree.Build(_positions, _indices);
    ++_buildCount;
    _usable = true;
    _problem.clear();
    return true;
}

void PaintSurface::Place(const Matrix4x4& localToWorld) const {
    if (localToWorld == _cachedLocalToWorld && _worldBoxBuild == _buildCount)
        return;
    _cachedLocalToWorld = localToWorld;
    _cachedWorldToLocal = localToWorld.Inverse();
    ++_epoch;
    // The local box's centre moved into the world, and its half size through the absolute
    // values of the matrix's linear part.
    const Vector3 localMin = _tree.BoundsMin(), localMax = _tree.BoundsMax();
    const Vector3 middle = localToWorld.MultiplyPoint3x4((localMin + localMax) * 0.5f);
    const Vector3 half = (localMax - localMin) * 0.5f;
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        extents[row] = std::fabs(localToWorld.m[0][r]) * half.x + std::fabs(localToWorld.m[1][r]) * half.y +
                       std::fabs(localToWorld.m[2][r]) * half.z;
    }
    _worldMin = middle - extents;
    _worldMax = middle + extents;
    _worldBoxBuild = _buildCount;
}

void PaintSurface::SetUpTexels(int width, int height, const MaskBlocks* blocks) const {
    const std::size_t count = _indices.size() / 3;
    if (width != _texelWidth || height != _texelHeight || _texelBuild != _buildCount || _texel.size() != count) {
        _texel.resize(count);
        _spans.clear();
        _spanStart.assign(count + 1, 0);
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t* corner = &_indices[3 * t];
            const bool known = corner[0] < _uv.size() && corner[1] < _uv.size() && corner[2] < _uv.size();
            if (known)
                SphereStamp::SetUp({_uv[corner[0]], _uv[corner[1]], _uv[corner[2]]}, width, height, _texel[t]);
            else
                _texel[t] = TexelTriangle{};
            _spanStart[t] = static_cast<std::uint32_t>(_spans.size());
            SphereStamp::Spans(_texel[t], width, _spans);
        }
        _spanStart[count] = static_cast<std::uint32_t>(_spans.size());
        _texelWidth = width;
        _texelHeight = height;
        _texelBuild = _buildCount;
        _maskedBlocks = nullptr;
        _world.resize(count);
        _worldEpoch.assign(count, 0);
        _groups.assign(_tree.NodeCount(), Group{});
        _groupRuns.clear();
        _maskedGroupRuns.clear();
        ++_epoch;
    }
    if (!blocks || (blocks == _maskedBlocks && blocks->Generation() == _maskedGeneration))
        return;
    _maskedOut.assign(count, 0);
    for (std::size_t t = 0; t < count; ++t) {
        const TexelTriangle& texel = _texel[t];
        _maskedOut[t] = texel.covers && !blocks->AnyAlpha(texel.xFirst, texel.rowFirst, texel.xLast, texel.rowLast);
    }
    _maskedBlocks = blocks;
    _maskedGeneration = blocks->Generation();
    ++_maskedEpoch;
    _maskedGroupRuns.clear();
}

bool PaintSurface::MayReach(const Matrix4x4& localToWorld, const Vector3& centre, float radius) const {
    if (!_usable || _tree.Empty() || !(radius > 0.0f))
        return false;
    Place(localToWorld);
    // The squared distance from the centre to the box, with a little room for rounding.
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float below = _worldMin[axis] - centre[axis], above = centre[axis] - _worldMax[axis];
        const float outside = std::max({below, above, 0.0f});
        squared += outside * outside;
    }
    const float reach = radius * 1.0001f + 1e-6f;
    return squared <= reach * reach;
}

const WorldTriangle& PaintSurface::WorldOf(std::uint32_t triangle, const Matrix4x4& localToWorld) const {
    if (_worldEpoch[triangle] != _epoch) {
        const std::uint32_t* corner = &_indices[3 * static_cast<std::size_t>(triangle)];
        SphereStamp::SetUp({localToWorld.MultiplyPoint3x4(_positions[corner[0]]),
                            localToWorld.MultiplyPoint3x4(_positions[corner[1]]),
                            localToWorld.MultiplyPoint3x4(_positions[corner[2]])},
                           _texel[triangle], _world[triangle]);
        _worldEpoch[triangle] = _epoch;
    }
    return _world[triangle];
}

void PaintSurface::BuildGroup(std::uint32_t node, Group& group) const {
    group.built = true;
    group.holdable = true;
    for (const std::uint32_t triangle : _tree.NodeTriangles(node)) {
        if (_texel[triangle].covers && !SphereStamp::Holdable(_texel[triangle])) {
            group.holdable = false;
            return;
        }
    }
    MergeSpans(node, false, _groupRuns, group.runFirst, group.runEnd);
}

void PaintSurface::MergeSpans(std::uint32_t node, bool masked, std::vector<TexelSpan>& runs, std::uint32_t& first,
                              std::uint32_t& end) const {
    _mergeScratch.clear();
    for (const std::uint32_t triangle : _tree.NodeTriangles(node)) {
        if (_texel[triangle].covers && !(masked && _maskedOut[triangle] != 0))
            _mergeScratch.insert(_mergeScratch.end(), _spans.begin() + _spanStart[triangle],
                                 _spans.begin() + _spanStart[triangle + 1]);
    }
    std::sort(_mergeScratch.begin(), _mergeScratch.end(), [](const TexelSpan& a, const TexelSpan& b) {
        return a.row != b.row ? a.row < b.row : a.first < b.first;
    });
    first = static_cast<std::uint32_t>(runs.size());
    for (const TexelSpan& span : _mergeScratch) {
        // Spans of one row that overlap or touch make one run.
        if (runs.size() > first && runs.back().row == span.row && span.first <= runs.back().last + 1)
            runs.back().last = std::max(runs.back().last, span.last);
        else
            runs.push_back(span);
    }
    end = static_cast<std::uint32_t>(runs.size());
}

void PaintSurface::PlaceGroup(std::uint32_t node, Group& group, const Matrix4x4& localToWorld) const {
    group.epoch = _epoch;
    group.usable = true;
    constexpr float kFar = std::numeric_limits<float>::infinity();
    group.min = {kFar, kFar, kFar};
    group.max = {-kFar, -kFar, -kFar};
    for (const std::uint32_t triangle : _tree.NodeTriangles(node)) {
        const WorldTriangle& world = WorldOf(triangle, localToWorld);
        for (const Vector3& corner : world.corners) {
            group.min = Vector3::Min(group.min, corner);
            group.max = Vector3::Max(group.max, corner);
        }
        const TexelTriangle& texel = _texel[triangle];
        if (!texel.covers)
            continue;
        if (!world.usable) {
            group.usable = false;
            return;
        }
        SphereStamp::GrowByTexelBox(world.corners, texel, group.min, group.max);
    }
}

bool PaintSurface::StampWhole(std::uint32_t node, const Matrix4x4& localToWorld, bool masked,
                              SphereStamp& stamp) const {
    // Nodes of more triangles than this rarely lie wholly inside a stamp; a single triangle
    // gains nothing from being taken whole.
    constexpr std::size_t kMostTriangles = 256;
    const std::size_t count = _tree.NodeTriangles(node).size();
    if (count < 2 || count > kMostTriangles)
        return false;
    Group& group = _groups[node];
    if (!group.built)
        BuildGroup(node, group);
    if (!group.holdable)
        return false;
    if (group.epoch != _epoch)
        PlaceGroup(node, group, localToWorld);
    if (!group.usable || !stamp.Holds(group.min, group.max))
        return false;
    if (!masked) {
        stamp.CoverHeld({_groupRuns.data() + group.runFirst, group.runEnd - group.runFirst});
        return true;
    }
    // Through a mask, the triangles it leaves without paint are left out, as one by one.
    if (group.maskedAt != _maskedEpoch) {
        MergeSpans(node, true, _maskedGroupRuns, group.maskedFirst, group.maskedEnd);
        group.maskedAt = _maskedEpoch;
    }
    stamp.CoverHeld({_maskedGroupRuns.data() + group.maskedFirst, group.maskedEnd - group.maskedFirst});
    return true;
}

bool PaintSurface::Stamp(const Matrix4x4& localToWorld, const Vector3& centre, float radius,
                         SphereStamp& stamp) const {
    if (!_usable || _tree.Empty() || !(radius > 0.0f))
        return false;
    Place(localToWorld);
    const Matrix4x4& worldToLocal = _cachedWorldToLocal;
    if (worldToLocal == Matrix4x4::Zero)
        return false;
    // The sphere in the object's space is an ellipsoid; its box spans radius times the length
    // of each row of the inverse's linear part.
    const Vector3 local = worldToLocal.MultiplyPoint3x4(centre);
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const float x = worldToLocal.m[0][r], y = worldToLocal.m[1][r], z = worldToLocal.m[2][r];
        extents[row] = radius * std::sqrt(x * x + y * y + z * z);
    }
    SetUpTexels(stamp.Width(), stamp.Height(), stamp.Blocks());
    const bool masked = stamp.Blocks() != nullptr;

    // Nodes the sphere holds whole are covered at once (the spans of their triangles merged);
    // the other triangles one by one. A triangle that would paint nothing is only asked whether
    // the sphere reaches it, and only until one is reached.
    static const TexelTriangle kPaintsNothing{};
    bool reached = false;
    _tree.Walk(
        local - extents, local + extents,
        [&](std::uint32_t node) {
            const bool whole = StampWhole(node, localToWorld, masked, stamp);
            reached = reached || whole;
            return whole;
        },
        [&](std::uint32_t triangle) {
            const TexelTriangle& texel = _texel[triangle];
            const bool paints = texel.covers && !(masked && _maskedOut[triangle] != 0);
            if (!paints && reached)
                return;
            const WorldTriangle& world = WorldOf(triangle, localToWorld);
            const std::span<const TexelSpan> spans(_spans.data() + _spanStart[triangle],
                                                   _spanStart[triangle + 1] - _spanStart[triangle]);
            reached = stamp.Triangle(world, paints ? texel : kPaintsNothing, spans) || reached;
        });
    return reached;
}

}  // namespace blush
