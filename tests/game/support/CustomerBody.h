#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace blush::test {

// The customer's body as the window draws it, in world space and in the pose of the moment:
// the closed surfaces of her renderers (skin, dress, limbs, bun). The face regions' patches,
// which lie on the skin and are open, are left out.
class CustomerBody {
public:
    using Triangle = std::array<Vector3, 3>;

    struct Part {
        const Renderer* renderer = nullptr;
        Bounds bounds;
        std::vector<Triangle> triangles;
    };

    explicit CustomerBody(const GameObject& customer) : CustomerBody(customer, Vector3::Zero, -1.0f) {}
    // Only the parts whose renderers' boxes come within `reach` of `near` (all for a negative reach).
    CustomerBody(const GameObject& customer, const Vector3& near, float reach) {
        for (const Renderer* renderer : customer.GetComponentsInChildren<Renderer>()) {
            if (!renderer->Enabled() || renderer->GetComponent<PaintableTexture>() != nullptr) continue;
            if (reach >= 0.0f && DistanceToBox(renderer->bounds(), near) > reach) continue;
            const Matrix4x4& toWorld = renderer->transform().LocalToWorldMatrix();
            if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
                // One part per bone (the head, each hand), so each has a box of its own.
                Mesh baked;
                skinned->BakeMesh(baked);
                std::map<std::int32_t, Part> byBone;
                const std::vector<std::int32_t>& bones = skinned->boneIndices();
                const std::vector<std::uint32_t> indices = baked.AllTriangles();
                for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                    const std::int32_t bone = indices[i] < bones.size() ? bones[indices[i]] : -1;
                    Part& part = byBone[bone];
                    part.renderer = renderer;
                    AddTriangle(part, {toWorld.MultiplyPoint(baked.vertices[indices[i]]),
                                       toWorld.MultiplyPoint(baked.vertices[indices[i + 1]]),
                                       toWorld.MultiplyPoint(baked.vertices[indices[i + 2]])});
                }
                for (auto& [bone, part] : byBone) parts.push_back(std::move(part));
            } else if (const auto* filter = renderer->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
                Part part;
                part.renderer = renderer;
                Add(part, *filter->sharedMesh(), toWorld, -1);
                if (!part.triangles.empty()) parts.push_back(std::move(part));
            }
        }
    }

    // The triangles of one sub-mesh of `mesh`, placed by `toWorld` (all sub-meshes for -1).
    static std::vector<Triangle> Triangles(const Mesh& mesh, const Matrix4x4& toWorld, int subMesh) {
        Part part;
        Add(part, mesh, toWorld, subMesh);
        return part.triangles;
    }

    // How many times the surfaces wind around `point`: 0 outside, 1 or more inside (the parts of
    // a mesh overlap).
    static double Winding(const std::vector<Triangle>& triangles, const Vector3& point) {
        double solid = 0.0;
        for (const Triangle& t : triangles) {
            const Vector3 a = t[0] - point, b = t[1] - point, c = t[2] - point;
            const double la = a.Magnitude(), lb = b.Magnitude(), lc = c.Magnitude();
            const double triple = Vector3::Dot(a, Vector3::Cross(b, c));
            const double below = la * lb * lc + Vector3::Dot(a, b) * lc + Vector3::Dot(b, c) * la +
                                 Vector3::Dot(c, a) * lb;
            solid += 2.0 * std::atan2(triple, below);
        }
        return std::abs(solid) / (4.0 * 3.14159265358979323846);
    }

    static bool Inside(const std::vector<Triangle>& triangles, const Vector3& point) {
        return Winding(triangles, point) > 0.5;
    }

    static float Distance(const std::vector<Triangle>& triangles, const Vector3& point) {
        float best = std::numeric_limits<float>::infinity();
        for (const Triangle& t : triangles) best = std::min(best, (ClosestOnTriangle(point, t) - point).Magnitude());
        return best;
    }

    // True when `point` lies inside any part.
    bool Contains(const Vector3& point) const {
        return std::any_of(parts.begin(), parts.end(), [&point](const Part& part) {
            return part.bounds.Contains(point) && Inside(part.triangles, point);
        });
    }

    // The distance from `point` to the body's surface, negative inside; parts farther than
    // `reach` count as `reach` away.
    float SignedDistance(const Vector3& point, float reach) const {
        float nearest = reach;
        bool inside = false;
        for (const Part& part : parts) {
            if (DistanceToBox(part.bounds, point) >= nearest) continue;
            nearest = std::min(nearest, Distance(part.triangles, point));
            inside = inside || (part.bounds.Contains(point) && Inside(part.triangles, point));
        }
        return inside ? -nearest : nearest;
    }

    std::vector<Part> parts;

    // The distance from `point` to the box (0 inside it).
    static float DistanceToBox(const Bounds& box, const Vector3& point) {
        const Vector3 nearest = Vector3::Min(Vector3::Max(point, box.Min()), box.Max());
        return (nearest - point).Magnitude();
    }

private:
    static void Add(Part& part, const Mesh& mesh, const Matrix4x4& toWorld, int subMesh) {
        const std::vector<std::uint32_t> indices = subMesh < 0 ? mesh.AllTriangles() : mesh.GetTriangles(subMesh);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            AddTriangle(part, {toWorld.MultiplyPoint(mesh.vertices[indices[i]]), toWorld.MultiplyPoint(mesh.vertices[indices[i + 1]]),
                               toWorld.MultiplyPoint(mesh.vertices[indices[i + 2]])});
        }
    }

    static void AddTriangle(Part& part, const Triangle& triangle) {
        if (part.triangles.empty()) part.bounds = Bounds{triangle[0], Vector3::Zero};
        for (const Vector3& corner : triangle) part.bounds.Encapsulate(corner);
        part.triangles.push_back(triangle);
    }

    // The point of triangle `t` nearest to `p` (by regions of the triangle's plane).
    static Vector3 ClosestOnTriangle(const Vector3& p, const Triangle& t) {
        const Vector3& a = t[0];
        const Vector3& b = t[1];
        const Vector3& c = t[2];
        const Vector3 ab = b - a, ac = c - a, ap = p - a;
        const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
        if (d1 <= 0.0f && d2 <= 0.0f) return a;
        const Vector3 bp = p - b;
        const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
        if (d3 >= 0.0f && d4 <= d3) return b;
        const float vc = d1 * d4 - d3 * d2;
        if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
        const Vector3 cp = p - c;
        const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
        if (d6 >= 0.0f && d5 <= d6) return c;
        const float vb = d5 * d2 - d1 * d6;
        if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
        const float va = d3 * d6 - d5 * d4;
        if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
            return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        const float denominator = 1.0f / (va + vb + vc);
        return a + ab * (vb * denominator) + ac * (vc * denominator);
    }
};

}  // namespace blush::test
