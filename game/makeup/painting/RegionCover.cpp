#include "game/makeup/painting/RegionCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/makeup/painting/PaintableObject.h"

namespace blush {

namespace {

// The nearest hit of the segment may lie a little behind the probe point on a curved region,
// never far behind it.
constexpr float kReachBeyondProbe = 2.0f;

// Two unit directions across `normal`, at right angles to each other.
void AcrossAxes(const Vector3& normal, Vector3& first, Vector3& second) {
    const Vector3 n = normal.Normalized();
    const Vector3 helper = std::fabs(n.y) < 0.9f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
    first = Vector3::Cross(n, helper).Normalized();
    second = Vector3::Cross(n, first);
}

}  // namespace

const MeshBvh* RegionCover::TreeFor(const Mesh& mesh, int subMesh) {
    if (_mesh.Get() != &mesh || _version != mesh.Version() || _subMesh != subMesh) {
        _tree.Build(mesh.vertices, mesh.GetTriangles(subMesh));
        _mesh = const_cast<Mesh*>(&mesh);
        _version = mesh.Version();
        _subMesh = subMesh;
    }
    return _tree.Empty() ? nullptr : &_tree;
}

RegionCover::Answer RegionCover::Covers(const PaintableObject& region, const Camera& camera, const Vector3& centre,
                                        const Vector3& normal, float radius) {
    const Renderer* renderer = region.Renderer.Get();
    const Texture* mask = region.Mask.Get();
    const MeshFilter* filter = renderer ? renderer->GetComponent<MeshFilter>() : nullptr;
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mask || !mesh || mesh->SubMeshCount() == 0) return Answer::Unknown;

    // The paint layer's own sub-mesh and uv set (the last sub-mesh when there are fewer).
    const PaintableTexture* paint = region.PaintableTexture.Get();
    const int subMesh = std::min(paint ? paint->MaterialIndex() : region.MatIndex, mesh->SubMeshCount() - 1);
    const std::vector<Vector2>& uvs = paint && paint->UvSet() == 1 ? mesh->uv2 : mesh->uv;
    if (subMesh < 0 || uvs.size() != mesh->vertices.size()) return Answer::Unknown;
    const MeshBvh* tree = TreeFor(*mesh, subMesh);
    if (!tree) return Answer::Unknown;

    const Transform& place = renderer->transform();
    const Transform& eye = camera.transform();
    Vector3 across, along;
    AcrossAxes(normal, across, along);
    for (int point = 0; point <= kRimPoints; ++point) {
        Vector3 probe = centre;
        if (point > 0) {
            const float angle = 6.2831853f * static_cast<float>(point - 1) / static_cast<float>(kRimPoints);
            probe = centre + (across * std::cos(angle) + along * std::sin(angle)) * radius;
        }
        // Cast in the region's own space: from the eye through the probe, or along the view
        // axis for an orthographic camera.
        const Vector3 from = camera.Orthographic()
                                 ? probe - eye.Forward() * Vector3::Distance(eye.Position(), probe)
                                 : eye.Position();
        const Vector3 localFrom = place.InverseTransformPoint(from);
        const Vector3 localDirection = place.InverseTransformPoint(probe) - localFrom;
        MeshBvh::Hit hit;
        if (!tree->Raycast(localFrom, localDirection, kReachBeyondProbe, hit)) return Answer::Outside;
        const float w0 = 1.0f - hit.u - hit.v;
        const Vector2 uv = uvs[hit.vertices[0]] * w0 + uvs[hit.vertices[1]] * hit.u + uvs[hit.vertices[2]] * hit.v;
        if (mask->Sample(uv.x, uv.y).a < kOpaqueAlpha) return Answer::Outside;
    }
    return Answer::Inside;
}

}  // namespace blush
