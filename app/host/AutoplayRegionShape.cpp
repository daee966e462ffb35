#include "app/host/AutoplayRegionShape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/makeup/pots/ColorContainer.h"
#include "game/makeup/painting/PaintableObject.h"
#include "game/makeup/pots/Splash.h"

namespace blush {

namespace {

// Mask alpha above which a texel is painted at all, and at which it is painted fully.
constexpr float kOpen = 0.5f / 255.0f;
constexpr float kFullyOpen = 0.99f;
// Sample points per triangle edge (the triangle holds (n + 1)(n + 2) / 2 of them); dense meshes
// get fewer.
constexpr int kLattice = 4;
// A triangle gets 15 points at 4 steps per edge and 6 at 2, which limits the mask lookups on large
// meshes.
constexpr int kDenseLattice = 2;
constexpr std::size_t kDenseTriangles = 20000;

// A point of the region where the mask is open; `full` tells the solid part from a soft edge.
struct Sample {
    Vector3 world;
    bool full = false;
};

// The mesh the paint layer paints, in its object's space; a skinned mesh is baked in its
// current pose into `scratch`.
const Mesh* LayerMesh(const GameObject& object, Mesh& scratch) {
    if (const auto* filter = object.GetComponent<MeshFilter>(); filter && filter->sharedMesh()) return filter->sharedMesh();
    // The result may point at `scratch`, so `scratch` has to outlive it. A plain mesh is returned
    // as it is, without a copy.
    if (const auto* skinned = object.GetComponent<SkinnedMeshRenderer>(); skinned && skinned->sharedMesh()) {
        skinned->BakeMesh(scratch);
        return &scratch;
    }
    return nullptr;
}

// Samples the mask over the triangles of one sub-mesh: the open samples go to `inside`, the
// corners of every triangle with an open sample to `outline`.
void SampleMask(const Mesh& mesh, int subMesh, const std::vector<Vector2>& uvs, const Texture& mask,
                const Transform& transform, std::vector<Vector3>& outline, std::vector<Sample>& inside) {
    const std::vector<std::uint32_t>& triangles = mesh.GetTriangles(subMesh);
    const int lattice = triangles.size() / 3 > kDenseTriangles ? kDenseLattice : kLattice;
    const std::size_t vertexCount = mesh.vertices.size();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        // Triangles with an index past the vertices are skipped; Measure has checked that there
        // are as many uvs, so this guards both arrays.
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        bool open = false;
        for (int i = 0; i <= lattice; ++i) {
            for (int j = 0; j <= lattice - i; ++j) {
                // The weights of the three corners, which add up to 1: with 4 steps, i = 1 and j =
                // 2 give 0.25, 0.5 and 0.25. The corners and edges are sampled too.
                const float a = static_cast<float>(i) / lattice, b = static_cast<float>(j) / lattice;
                const float c = 1.0f - a - b;
                const Vector2 uv = uvs[ia] * a + uvs[ib] * b + uvs[ic] * c;
                const float alpha = mask.Sample(uv.x, uv.y).a;
                // kOpen is half an 8-bit step, so an alpha of 1/255 counts as open and 0 does not.
                if (alpha <= kOpen) continue;
                open = true;
                const Vector3 local = mesh.vertices[ia] * a + mesh.vertices[ib] * b + mesh.vertices[ic] * c;
                inside.push_back({transform.TransformPoint(local), alpha >= kFullyOpen});
            }
        }
        if (!open) continue;
        // All three corners go in even when only one sample is open, so the rect may reach past
        // the open part by up to a triangle. Corners shared by triangles repeat, which doesn't
        // matter for a minimum and a maximum.
        for (const std::uint32_t index : {ia, ib, ic}) outline.push_back(transform.TransformPoint(mesh.vertices[index]));
    }
}

// Whether a player's finger at this pixel lands on the face itself, not on a blob or a pot.
bool Clear(const Camera& camera, Vector2 pixel) {
    RaycastHit hit;
    // A ray that hits nothing counts as clear, so a face without a collider can still be painted.
    // The mask ~0u takes in every layer.
    if (!Physics::Raycast(camera.ScreenPointToRay(Vector3{pixel.x, pixel.y, 0.0f}), hit, Mathf::kInfinity, ~0u)) return true;
    const GameObject* object = hit.gameObject.Get();
    return !object || (!object->GetComponent<Splash>() && !object->GetComponent<ColorContainer>());
}

}  // namespace

std::optional<AutoplayRegionShape> AutoplayRegionShape::Measure(const PaintableObject& region, const Camera& camera,
                                                                float brushRadius, Vector2 screenSize) {
    PaintableTexture* layer = region.PaintableTexture.Get();
    Renderer* renderer = region.Renderer.Get();
    // The paint layer's object goes before the renderer's, because its mesh is the one that gets
    // painted.
    GameObject* object = layer ? &layer->gameObject() : renderer ? &renderer->gameObject() : nullptr;
    if (!object) return std::nullopt;

    std::vector<Vector3> outline;
    std::vector<Sample> inside;
    const Texture* mask = region.Mask ? region.Mask.Get() : layer ? layer->StartingTexture() : nullptr;
    Mesh scratch;
    const Mesh* mesh = LayerMesh(*object, scratch);
    if (mesh && mask && mesh->SubMeshCount() > 0) {
        // The layer's index goes before the region's, and one out of range is pulled in: 3 on a
        // mesh with two sub-meshes uses 1. The count is checked above because clamp needs its
        // upper bound not to be below 0.
        const int subMesh = std::clamp(layer ? layer->MaterialIndex() : region.MatIndex, 0, mesh->SubMeshCount() - 1);
        const std::vector<Vector2>& uvs = layer && layer->UvSet() == 1 ? mesh->uv2 : mesh->uv;
        // A mesh whose uvs don't match its vertices is not sampled and falls through to the bounds
        // below.
        if (uvs.size() == mesh->vertices.size())
            SampleMask(*mesh, subMesh, uvs, *mask, object->transform(), outline, inside);
    }
    // Still empty when there is no mask or mesh, when the uvs don't fit, or when no sample of the
    // mask was open.
    if (outline.empty()) {
        if (!renderer) renderer = object->GetComponent<Renderer>();
        if (!renderer) return std::nullopt;
        const Bounds bounds = renderer->bounds();
        const Vector3 min = bounds.Min(), max = bounds.Max();
        // Each bit of `corner` picks the low or high side of one axis: 5 is binary 101, so max x,
        // min y, max z.
        for (int corner = 0; corner < 8; ++corner)
            outline.push_back({(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z});
        // One full sample at the centre keeps `inside` from being empty, which the division for
        // the mean relies on.
        inside = {{bounds.center, true}};
    }

    // The limits start inside out, so if no point lies in front of the camera they stay that way
    // and the size check below returns nothing.
    float xMin = screenSize.x, yMin = screenSize.y, xMax = 0.0f, yMax = 0.0f;
    for (const Vector3& point : outline) {
        const Vector3 screen = camera.WorldToScreenPoint(point);
        // A point behind the camera projects to a mirrored position and would stretch the rect
        // wrongly.
        if (screen.z <= 0.0f) continue;
        xMin = std::min(xMin, screen.x);
        xMax = std::max(xMax, screen.x);
        yMin = std::min(yMin, screen.y);
        yMax = std::max(yMax, screen.y);
    }
    xMin = std::max(xMin, 0.0f);
    yMin = std::max(yMin, 0.0f);
    xMax = std::min(xMax, screenSize.x);
    yMax = std::min(yMax, screenSize.y);
    // A region past one side also ends here: x from 1100 to 1200 on a screen 1000 wide gives 1000
    // for both limits.
    if (xMax <= xMin || yMax <= yMin) return std::nullopt;

    AutoplayRegionShape shape;
    shape.rect = Rect::MinMaxRect(xMin, yMin, xMax, yMax);

    Vector3 centre;
    for (const Sample& sample : inside) centre += sample.world;
    centre = centre / static_cast<float>(inside.size());
    const Vector3 at = camera.WorldToScreenPoint(centre);
    // Stepping along the camera's up axis keeps the offset square to the view, so the radius isn't
    // foreshortened. It holds for the mean depth of the samples.
    const Vector3 off = camera.WorldToScreenPoint(centre + camera.transform().Up() * brushRadius);
    shape.brushPixels = Vector2{off.x - at.x, off.y - at.y}.Magnitude();

    // The finger goes down in the cell (a brush radius wide) that holds the most fully open
    // samples, at the sample nearest the cell's mean, unless a blob or a pot is in the way.
    const bool anyFull = std::any_of(inside.begin(), inside.end(), [](const Sample& s) { return s.full; });
    // The floor of 4 pixels keeps a tiny or zero brush from dividing by zero or giving each sample
    // its own cell.
    const float cellSize = std::max(shape.brushPixels, 4.0f);
    std::map<std::pair<int, int>, std::vector<Vector2>> cells;
    for (const Sample& sample : inside) {
        if (anyFull && !sample.full) continue;
        const Vector3 screen = camera.WorldToScreenPoint(sample.world);
        const Vector2 pixel{screen.x, screen.y};
        if (screen.z <= 0.0f || !shape.rect.Contains(pixel)) continue;
        // With cells 20 pixels wide, the pixel (50, 130) goes to cell (2, 6).
        cells[{static_cast<int>(std::floor(pixel.x / cellSize)), static_cast<int>(std::floor(pixel.y / cellSize))}]
            .push_back(pixel);
    }
    std::vector<std::vector<Vector2>*> ranked;
    // These pointers lead into `cells`, so the map must not change from here on. Its sorted keys
    // and the stable sort make ties come out the same each time.
    for (auto& [cell, pixels] : cells) ranked.push_back(&pixels);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto* a, const auto* b) { return a->size() > b->size(); });
    // Stands when no sample in front of the camera fell inside the rect.
    shape.anchor = shape.rect.Center();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        Vector2 mean;
        for (const Vector2& pixel : *ranked[i]) mean += pixel;
        mean = mean / static_cast<float>(ranked[i]->size());
        // The mean can fall into a hole between the samples, such as an eye opening; the nearest
        // sample is a point known to be open.
        const Vector2 nearest = *std::min_element(ranked[i]->begin(), ranked[i]->end(), [&](Vector2 a, Vector2 b) {
            return (a - mean).SqrMagnitude() < (b - mean).SqrMagnitude();
        });
        // The fullest cell's point is kept in case something lies in front of every cell.
        if (i == 0) shape.anchor = nearest;
        if (Clear(camera, nearest)) {
            shape.anchor = nearest;
            break;
        }
    }
    return shape;
}

}  // namespace blush
