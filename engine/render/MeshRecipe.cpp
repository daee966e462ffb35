#include "engine/render/MeshRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace blush {

namespace {

// Recipes that name each other deeper than this are refused as runaway.
constexpr std::size_t kMaxDepth = 16;

std::unique_ptr<Mesh> UnitCube(std::string_view name) {
    std::unique_ptr<Mesh> cube = MeshBuilder::Box();
    cube->SetName(std::string(name));
    return cube;
}

// Appends `part`'s vertices to `mesh` and its triangles to `triangles` (the lists of the whole's
// sub-meshes, set on the mesh once all parts are in), its sub-mesh k joining list
// `firstSubMesh` + k.
void Append(Mesh& mesh, std::vector<std::vector<std::uint32_t>>& triangles, const Mesh& part, int firstSubMesh) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const std::size_t count = part.vertices.size();
    const auto listOf = [count](const auto& list, const auto& fallback) {
        return list.size() == count ? list : fallback;
    };
    mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
    const std::vector<Vector3> normals = listOf(part.normals, std::vector<Vector3>(count, Vector3::Up));
    mesh.normals.insert(mesh.normals.end(), normals.begin(), normals.end());
    const std::vector<Vector2> uv = listOf(part.uv, std::vector<Vector2>(count));
    mesh.uv.insert(mesh.uv.end(), uv.begin(), uv.end());
    const std::vector<Vector2> uv2 = listOf(part.uv2, uv);
    mesh.uv2.insert(mesh.uv2.end(), uv2.begin(), uv2.end());
    const auto needed = static_cast<std::size_t>(firstSubMesh + part.SubMeshCount());
    if (triangles.size() < needed) triangles.resize(needed);
    for (int k = 0; k < part.SubMeshCount(); ++k) {
        std::vector<std::uint32_t>& joined = triangles[static_cast<std::size_t>(firstSubMesh + k)];
        for (const std::uint32_t index : part.GetTriangles(k)) joined.push_back(base + index);
    }
}

// Moves every vertex by the placement; normals follow the inverse scale, and a mirroring
// placement reverses the winding so front faces stay clockwise from outside.
void Place(Mesh& mesh, const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
    const Quaternion rotation = Quaternion::Euler(eulerDegrees);
    const Matrix4x4 matrix = Matrix4x4::TRS(position, rotation, scale);
    for (Vector3& vertex : mesh.vertices) vertex = matrix.MultiplyPoint(vertex);
    // A flattened axis gives 0 instead of an infinity that would spoil the normalizing below.
    const auto inverse = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
    const Vector3 inverseScale{inverse(scale.x), inverse(scale.y), inverse(scale.z)};
    for (Vector3& normal : mesh.normals) {
        // Scale comes before rotation, as in the matrix. With scale (2, 1, 1) the normal (0.6,
        // 0.8, 0) becomes (0.3, 0.8, 0) before it is turned and normalized.
        const Vector3 turned = rotation * Vector3::Scale(normal, inverseScale);
        normal = turned.SqrMagnitude() > 0.0f ? turned.Normalized() : normal;
    }
    // One or three negative axes mirror the mesh; two amount to a half turn and keep the winding,
    // as (-1, -1, 1) has the product 1.
    if (scale.x * scale.y * scale.z < 0.0f) {
        for (int k = 0; k < mesh.SubMeshCount(); ++k) {
            std::vector<std::uint32_t> triangles = mesh.GetTriangles(k);
            for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
            mesh.SetTriangles(std::move(triangles), k);
        }
    }
}

// Presses `dent` into the mesh; the normals of the moved vertices are taken again from the
// triangles around them.
void Press(Mesh& mesh, const MeshDent& dent) {
    const auto inverse = [](float radius) { return radius > 0.0f ? 1.0f / radius : 0.0f; };
    const Vector3 inverseRadii{inverse(dent.radii.x), inverse(dent.radii.y), inverse(dent.radii.z)};
    if (dent.depth == 0.0f || inverseRadii == Vector3::Zero) return;
    std::vector<bool> moved(mesh.vertices.size(), false);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const float q = Vector3::Scale(mesh.vertices[i] - dent.center, inverseRadii).SqrMagnitude();
        if (q >= 1.0f || i >= mesh.normals.size()) continue;
        const float share = (1.0f - q) * (1.0f - q);
        mesh.vertices[i] -= mesh.normals[i] * (dent.depth * share);
        moved[i] = true;
    }
    std::vector<Vector3> normals(mesh.vertices.size(), Vector3::Zero);
    const std::vector<std::uint32_t> triangles = mesh.AllTriangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (!moved[a] && !moved[b] && !moved[c]) continue;
        const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (moved[i] && normals[i].SqrMagnitude() > 0.0f) mesh.normals[i] = normals[i].Normalized();
    }
}

bool IsIdentity(const Vector3& position, const Vector3& rotation, const Vector3& scale) {
    return position == Vector3::Zero && rotation == Vector3::Zero && scale == Vector3::One;
}

}  // namespace

void MeshDent::Reflect(Fields& fields) {
    fields.Field("center", center);
    fields.Field("radii", radii);
    fields.Field("depth", depth);
}

void MeshRecipe::Reflect(Fields& fields) {
    fields.Field("shape", shape);
    fields.Field("radius", radius);
    fields.Field("radii", radii);
    fields.Field("height", height);
    fields.Field("size", size);
    fields.Count("segments", segments, {0, kMostCount});
    fields.Count("rings", rings, {0, kMostCount});
    fields.Count("subdivisions", subdivisions, {1, kMostCount});
    fields.Field("mesh", mesh);
    fields.Field("target", target);
    fields.Field("center", center);
    fields.Field("direction", direction);
    fields.Field("up", up);
    fields.Count("columns", columns, {1, kMostCount});
    fields.Count("rows", rows, {1, kMostCount});
    fields.Field("surfaceOffset", surfaceOffset);
    fields.Field("parts", parts);
    fields.Field("position", position);
    fields.Field("rotation", rotation);
    fields.Field("scale", scale);
    fields.Field("dents", dents);
    fields.Count("subMesh", subMesh, {0, kMostSubMesh});
    fields.Field("uvRect", uvRect);
}

std::unique_ptr<Mesh> MeshRecipe::BuildShape(Engine& engine, const std::string& file,
                                             std::vector<std::string>& chain) const {
    auto built = std::make_unique<Mesh>();
    // Zero or negative counts select 24 here and 16 or 8 rings below, the same numbers as
    // MeshBuilder's default arguments, so the two places have to agree.
    const int around = segments > 0 ? segments : 24;
    if (shape == "sphere") {
        MeshBuilder::Sphere(*built, radius, around, rings > 0 ? rings : 16);
    } else if (shape == "ellipsoid") {
        MeshBuilder::Ellipsoid(*built, radii, around, rings > 0 ? rings : 16);
    } else if (shape == "capsule") {
        MeshBuilder::Capsule(*built, radius, height, around, rings > 0 ? rings : 8);
    } else if (shape == "box") {
        MeshBuilder::Box(*built, size);
    } else if (shape == "plane") {
        MeshBuilder::Plane(*built, size.x, size.z, subdivisions);
    } else if (shape == "mesh" || shape == "decal") {
        const std::string& named = shape == "mesh" ? mesh : target;
        std::unique_ptr<Mesh> source = LoadNamed(engine, named, chain);
        if (!source) {
            engine.Log().Error(file + ": " + shape + ": no mesh named \"" + named + "\"");
            return built;
        }
        // The loaded mesh is passed on whole, with its sub-meshes. For a decal it serves just as
        // the surface to project onto and is dropped afterwards.
        if (shape == "mesh") return source;
        DecalPatchSettings settings;
        settings.center = center;
        settings.direction = direction;
        settings.up = up;
        settings.size = Vector2{size.x, size.y};
        settings.columns = columns;
        settings.rows = rows;
        settings.surfaceOffset = surfaceOffset;
        MeshBuilder::DecalPatch(*built, *source, settings);
    } else if (!shape.empty()) {
        engine.Log().Error(file + ": unknown shape \"" + shape +
                           "\" (expected sphere, ellipsoid, capsule, box, plane, decal or mesh)");
    }
    return built;
}

std::unique_ptr<Mesh> MeshRecipe::Build(Engine& engine, const std::string& file,
                                        std::vector<std::string>& chain) const {
    std::unique_ptr<Mesh> built = BuildShape(engine, file, chain);
    std::vector<std::vector<std::uint32_t>> triangles;
    for (int k = 0; k < built->SubMeshCount(); ++k) triangles.push_back(built->GetTriangles(k));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const MeshRecipe& part = parts[i];
        std::unique_ptr<Mesh> placed = part.Build(engine, file, chain);
        // Parts that name recipes with parts of their own multiply; the whole stays bounded.
        if (built->vertices.size() + placed->vertices.size() > kMostVertices) {
            engine.Log().Error(file + ": parts[" + std::to_string(i) + "] would take the recipe past " +
                               std::to_string(kMostVertices) + " vertices; it and the " +
                               std::to_string(parts.size() - i - 1) + " parts after it are left out");
            break;
        }
        if (part.subMesh < 0) {
            engine.Log().Error(file + ": a part's subMesh must be 0 or more, got " + std::to_string(part.subMesh));
        }
        Append(*built, triangles, *placed, std::max(0, part.subMesh));
    }
    if (!parts.empty()) {
        built->SetSubMeshCount(static_cast<int>(triangles.size()));
        for (std::size_t k = 0; k < triangles.size(); ++k) built->SetTriangles(std::move(triangles[k]), static_cast<int>(k));
    }
    if (uvRect.x != 0.0f || uvRect.y != 0.0f || uvRect.width != 1.0f || uvRect.height != 1.0f) {
        for (Vector2& uv : built->uv) uv = Vector2{uvRect.x + uv.x * uvRect.width, uvRect.y + uv.y * uvRect.height};
    }
    if (!IsIdentity(position, rotation, scale)) Place(*built, position, rotation, scale);
    for (const MeshDent& dent : dents) Press(*built, dent);
    const auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!std::all_of(built->vertices.begin(), built->vertices.end(), finite) ||
        !std::all_of(built->normals.begin(), built->normals.end(), finite)) {
        engine.Log().Error(file + ": the recipe" + (shape.empty() ? "" : " of shape \"" + shape + "\"") +
                           " built positions or normals that are not finite; a unit cube stands in");
        return UnitCube(file);
    }
    if (built->TriangleCount() == 0) {
        engine.Log().Error(file + ": the recipe" + (shape.empty() ? "" : " of shape \"" + shape + "\"") +
                           " built no triangles; a unit cube stands in");
        return UnitCube(file);
    }
    built->RecalculateBounds();
    built->MarkChanged();
    return built;
}

std::unique_ptr<Mesh> MeshRecipe::LoadNamed(Engine& engine, std::string_view name,
                                            std::vector<std::string>& chain) {
    // The name becomes part of a file path below, so it is checked first.
    if (!Assets::IsValidName(name)) {
        engine.Log().Error("Refused the mesh name \"" + std::string(name) + "\"");
        return nullptr;
    }
    // A recipe file wins over a built-in mesh of the same name. A "Cube" recipe therefore can't
    // use the built-in "Cube" as its mesh: that name leads back to the recipe itself.
    if (!engine.AssetFiles().Exists("meshes", name, ".json")) return MeshBuilder::BuiltIn(name);

    std::unique_ptr<Mesh> mesh;
    const std::string file = "meshes/" + std::string(name) + ".json";
    // If A has a part that names B and B has a decal on A, the chain is A, B when A comes up
    // again, and a cube ends the recursion. A 17th nested name is refused too.
    if (std::find(chain.begin(), chain.end(), name) != chain.end() || chain.size() >= kMaxDepth) {
        engine.Log().Error(file + ": the recipe names itself through its parts or targets; a unit cube stands in");
        mesh = UnitCube(name);
    } else if (const auto tree = engine.AssetFiles().LoadJson("meshes", name); !tree) {
        mesh = UnitCube(name);  // the file's own error line says why
    } else if (!tree->Root().IsObject()) {
        engine.Log().Error(tree->File() + ": expected a mesh recipe: {\"shape\": ..., \"parts\": [...]}; a unit cube stands in");
        mesh = UnitCube(name);
    } else {
        MeshRecipe recipe;
        JsonReadFields reader(tree->Root(), JsonReadContext{&engine.Log(), tree->File(), std::string(name), "MeshRecipe", {}});
        recipe.Reflect(reader);
        // The name is on the chain just while its recipe builds. Taking it off again lets two
        // sibling parts both name the same mesh without looking like a cycle.
        chain.emplace_back(name);
        mesh = recipe.Build(engine, tree->File(), chain);
        chain.pop_back();
    }
    mesh->SetName(std::string(name));
    return mesh;
}

std::unique_ptr<Mesh> MeshRecipe::Load(Engine& engine, std::string_view name) {
    std::vector<std::string> chain;
    std::unique_ptr<Mesh> mesh = LoadNamed(engine, name, chain);
    if (!mesh) {
        engine.Log().Error("No mesh named \"" + std::string(name) +
                           "\": no meshes/" + std::string(name) +
                           ".json, and the built-in meshes are Cube, Sphere, Capsule and Plane");
    }
    return mesh;
}

// The registered loader keeps a reference to the engine, so the engine must outlive it.
void MeshRecipe::Install(Engine& engine) {
    // Loaders run inside the engine's calls, so they reach it by reference.
    engine.Loaded().RegisterLoader(typeid(Mesh), [&engine](std::string_view name) -> std::unique_ptr<Asset> {
        return Load(engine, name);
    });
}

}  // namespace blush
