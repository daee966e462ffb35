#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace blush {

// Where a decal patch goes on another mesh, in that mesh's own space. The patch is a grid over
// a rectangle across `direction`, centred on `center`, each grid point moved along `direction`
// onto the first surface facing it.
struct DecalPatchSettings {
    Vector3 center;
    // Towards the surface (the way a projector would shine).
    Vector3 direction{0.0f, 0.0f, 1.0f};
    // The patch's upward axis (its v); only its part across `direction` counts.
    Vector3 up{0.0f, 1.0f, 0.0f};
    // Width along the patch's right axis and height along its up axis, in mesh units.
    Vector2 size{1.0f, 1.0f};
    // Quads across and up.
    int columns = 16;
    int rows = 16;
    // How far the patch floats above the surface, along the surface normal.
    float surfaceOffset = 0.0f;
};

// Procedural meshes. Every builder fills positions, normals, uv, uv2 (equal to uv unless said
// otherwise) and bounds, centred on the origin; triangles wind clockwise seen from outside, so
// Mesh::RecalculateNormals agrees with the normals given. Bad sizes or counts are logged and
// replaced by the nearest valid value (or the default size).
class MeshBuilder {
public:
    MeshBuilder() = delete;

    // A sphere of latitude rings (latitudeSegments >= 2 bands from pole to pole) and
    // longitudeSegments >= 3 columns; 2 * longitude * (latitude - 1) triangles. uv.x goes once
    // around from the back (+z), uv.y from the bottom pole (0) to the top one (1).
    static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24,
                                        int latitudeSegments = 16);
    static void Sphere(Mesh& mesh, float radius = 0.5f, int longitudeSegments = 24,
                       int latitudeSegments = 16);
    // The sphere scaled to these radii along x, y and z, with the normals of the ellipsoid.
    static std::unique_ptr<Mesh> Ellipsoid(const Vector3& radii, int longitudeSegments = 24,
                                           int latitudeSegments = 16);
    static void Ellipsoid(Mesh& mesh, const Vector3& radii, int longitudeSegments = 24,
                          int latitudeSegments = 16);
    // A capsule along y: `height` from end to end (at least 2 * radius), hemispheres of
    // capRings >= 1 rings each; 2 * segments * 2 * capRings triangles (fewer by one band when
    // height is 2 * radius).
    static std::unique_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 24, int capRings = 8);
    static void Capsule(Mesh& mesh, float radius = 0.5f, float height = 2.0f, int segments = 24,
                        int capRings = 8);
    // A box of this size: 24 vertices (4 per face, so faces keep flat normals), 12 triangles;
    // each face has uv 0..1 as seen from outside.
    static std::unique_ptr<Mesh> Box(const Vector3& size = Vector3::One);
    static void Box(Mesh& mesh, const Vector3& size = Vector3::One);
    // A flat grid in the xz plane facing +y: width along x, depth along z, subdivisions >= 1
    // quads a side; uv.x along +x, uv.y along +z.
    static std::unique_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 10);
    static void Plane(Mesh& mesh, float width = 10.0f, float depth = 10.0f, int subdivisions = 10);

    // A grid laid on `target`'s surface (see DecalPatchSettings), in target's space; uv goes
    // 0..1 over the patch, uv2 is the target's own uv at each point (when it has one), so the
    // patch can be painted into the target's texture. Normals are the target's, interpolated.
    // Grid points that find no surface drop their quads (one warning line); a patch that
    // misses the mesh entirely is empty (one error line).
    static std::unique_ptr<Mesh> DecalPatch(const Mesh& target, const DecalPatchSettings& settings);
    static void DecalPatch(Mesh& mesh, const Mesh& target, const DecalPatchSettings& settings);

    // The built-in meshes that files name: "Cube" (1 unit), "Sphere" (radius 0.5), "Capsule"
    // (radius 0.5, height 2), "Plane" (10 by 10); nullptr for other names.
    static std::unique_ptr<Mesh> BuiltIn(std::string_view name);
};

}  // namespace blush
