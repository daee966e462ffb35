#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace blush {

class Engine;
class Fields;
class Mesh;

// A smooth hollow pressed into a surface (an eye socket): the vertices within the ellipsoid of
// `radii` (axis aligned) around `center` move inward along their normals by up to `depth`, all
// of it at the centre and (1 - q)^2 of it where q is the point's squared distance from the
// centre in radii, so the hollow meets the surface smoothly at its edge.
struct MeshDent {
    Vector3 center;
    Vector3 radii{0.01f, 0.01f, 0.01f};
    float depth = 0.0f;

    void Reflect(Fields& fields);
};

// A procedural mesh described as data, "meshes/<Name>.json": one MeshBuilder shape, other
// meshes placed as parts, or both. Every recipe is built in its own space: its shape first, then
// its parts (each built the same way), then its uv mapped into `uvRect`, then the whole placed
// by `position`, `rotation` and `scale`. Bad values are logged with the file and replaced by the
// builder's defaults; a recipe that yields no triangles gets one error line and a unit cube.
//
// {"shape": "ellipsoid", "radii": [0.09, 0.115, 0.1], "segments": 32, "rings": 24}
// {"shape": "decal", "target": "Head", "center": [0, -0.05, 0.1], "direction": [0, 0, -1],
//  "size": [0.07, 0.035, 0], "columns": 28, "rows": 14, "surfaceOffset": 0.0015,
//  "uvRect": [0, 0, 0.5, 0.25]}
// {"parts": [{"mesh": "Head", "position": [0, 1.83, 0]}, {"shape": "box", "subMesh": 1}]}
// {"shape": "sphere", "radius": 0.1, "dents": [{"center": [0, 0, 0.1], "radii": [0.02, 0.02, 0.02], "depth": 0.005}]}
class MeshRecipe {
public:
    // Limits of what a recipe file gives: segments, rings, subdivisions, columns and rows at
    // most kMostCount (a larger value reads as the limit), a part's subMesh at most
    // kMostSubMesh, and a built recipe at most about kMostVertices vertices (parts past it are
    // left out with one error line). A built mesh whose positions or normals are not finite
    // (a huge scale) is replaced by a unit cube.
    static constexpr int kMostCount = 256;
    static constexpr int kMostSubMesh = 63;
    static constexpr std::size_t kMostVertices = 1'000'000;

    // "sphere" (radius), "ellipsoid" (radii), "capsule" (radius, height), "box" (size),
    // "plane" (size x by z, subdivisions), "decal" (a patch laid on `target`), "mesh" (the
    // built-in or recipe mesh named `mesh`), or empty for parts alone.
    std::string shape;
    float radius = 0.5f;
    Vector3 radii{0.5f, 0.5f, 0.5f};
    float height = 2.0f;
    Vector3 size{1.0f, 1.0f, 1.0f};
    // Columns around and bands from pole to pole (cap rings for capsules); 0: the builder's own.
    int segments = 0;
    int rings = 0;
    int subdivisions = 10;
    std::string mesh;
    // Decal patches: the mesh they lie on (in its built space), and the patch as
    // DecalPatchSettings has it (size x by y).
    std::string target;
    Vector3 center;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    int columns = 16;
    int rows = 16;
    float surfaceOffset = 0.0f;
    std::vector<MeshRecipe> parts;
    // Where this recipe's mesh goes when placed: local offset, Euler degrees, scale (a mirroring
    // scale turns the triangles so they still face out).
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    // Pressed in last, after the placement, in the space the recipe is placed into; the normals
    // of the moved vertices follow the new surface.
    std::vector<MeshDent> dents;
    // As a part: the sub-mesh that its sub-mesh 0 joins (its sub-mesh k joins subMesh + k).
    int subMesh = 0;
    // The rect of texture space (x, y, width, height) that the first uv set is mapped into.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Reflect(Fields& fields);

    // Builds the mesh; never null. `file` names the recipe in error lines and `chain` lists the
    // named meshes being built around this one, so a recipe that names itself is refused.
    std::unique_ptr<Mesh> Build(Engine& engine, const std::string& file,
                                std::vector<std::string>& chain) const;

    // The mesh `name`: the recipe "meshes/<name>.json" when there is one, otherwise the built-in
    // mesh of that name (MeshBuilder::BuiltIn); nullptr, with an error line, when neither exists.
    // A file that is not a recipe gets an error line and a unit cube.
    static std::unique_ptr<Mesh> Load(Engine& engine, std::string_view name);
    // Makes Load the engine's loader of Mesh assets.
    static void Install(Engine& engine);

private:
    static std::unique_ptr<Mesh> LoadNamed(Engine& engine, std::string_view name,
                                           std::vector<std::string>& chain);
    std::unique_ptr<Mesh> BuildShape(Engine& engine, const std::string& file,
                                     std::vector<std::string>& chain) const;
};

}  // namespace blush
