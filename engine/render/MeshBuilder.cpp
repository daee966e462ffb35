/*
 * Builds ready-made meshes and projected patches as plain vertex and index lists. Sizes and counts
 * are checked first, and a bad one is logged and replaced, so a shape still results. Spheres,
 * ellipsoids and capsules describe a profile from pole to pole that Revolve turns about y; boxes
 * and planes lay out quads; these all end in Finish, which replaces the mesh's content. DecalPatch
 * instead casts a grid of lines onto another mesh and may leave its result empty. Front faces are
 * wound clockwise throughout. The overloads that return a mesh allocate one and call the overload
 * that fills it.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace blush {

namespace {

// One ring of a surface of revolution about y, from the top pole down.
struct ProfileRing {
    // Height on the axis and distance from it; together they place the ring's vertices.
    float y;
    float radius;
    float normalRadial;  // the normal's part away from the axis
    float normalY;
    // Shared by the whole ring as uv.y; the profiles here run it from 1 at the top pole to 0 at
    // the bottom.
    float v;
};

Logger& Log() {
    return Engine::Current().Log();
}

// NaN fails the comparison and infinity fails isfinite, so both take the fallback along with zero
// and negative values.
float CheckedLength(float value, float fallback, const char* what, const char* builder) {
    if (value > 0.0f && std::isfinite(value))
        return value;
    Log().Error(std::string(builder) + ": the " + what + " must be a positive number, got " +
                std::to_string(value) + "; using " + std::to_string(fallback));
    return fallback;
}

// Unlike a bad length, a bad count moves to the nearest limit: with a minimum of 3, a value of 1
// becomes 3 and 5000 becomes 4096.
int CheckedCount(int value, int minimum, const char* what, const char* builder) {
    // Beyond this a mesh no longer fits 32-bit indices comfortably.
    constexpr int kMaximum = 4096;
    if (value >= minimum && value <= kMaximum)
        return value;
    const int clamped = value < minimum ? minimum : kMaximum;
    Log().Error(std::string(builder) + ": the " + what + " must be " + std::to_string(minimum) +
                " to " + std::to_string(kMaximum) + ", got " + std::to_string(value) + "; using " +
                std::to_string(clamped));
    return clamped;
}

// Sets the vertex lists and triangles, uv2 = uv, and the bounds.
void Finish(Mesh& mesh, std::vector<Vector3> positions, std::vector<Vector3> normals,
            std::vector<Vector2> uv, std::vector<std::uint32_t> triangles) {
    // Clearing first drops old sub-meshes and blend shapes, whose sizes would no longer match. The
    // vertices must be in place before SetTriangles, which checks the indices against them.
    mesh.Clear();
    mesh.vertices = std::move(positions);
    mesh.normals = std::move(normals);
    // The copy has to be taken before uv is moved from in the next statement.
    mesh.uv2 = uv;
    mesh.uv = std::move(uv);
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
}

// Revolves the profile about y. The poles get one vertex per column so each cap triangle has
// its own uv; the seam column is doubled so uv.x runs 0..1 without wrapping.
void Revolve(Mesh& mesh, const std::vector<ProfileRing>& profile, int columns) {
    // The profile needs at least three rings, with the first and last as poles of radius 0; with
    // fewer, ringCount - 2 below would not name an inner ring. The vertices lie in order: top
    // pole, inner rings, bottom pole. Three rings and 4 columns give 4 + 5 + 4 = 13 vertices.
    const std::size_t ringCount = profile.size();
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv;
    const auto direction = [columns](float column) {
        // Column 0 lies at +z; u grows to the right as seen from outside.
        const float angle = 2.0f * Mathf::kPi * column / static_cast<float>(columns);
        // Column 0 gives (0, 0, 1) and a quarter turn gives (-1, 0, 0).
        return Vector3{-std::sin(angle), 0.0f, std::cos(angle)};
    };
    const auto add = [&](const ProfileRing& ring, float column) {
        const Vector3 around = direction(column);
        positions.push_back(Vector3{around.x * ring.radius, ring.y, around.z * ring.radius});
        normals.push_back(
            Vector3{around.x * ring.normalRadial, ring.normalY, around.z * ring.normalRadial}
                .Normalized());
        uv.push_back(Vector2{column / static_cast<float>(columns), ring.v});
    };
    const std::uint32_t top = 0;
    // The half column puts each pole vertex's uv.x midway over its triangle: with 4 columns the
    // first is at 0.125, between 0 and 0.25. The position is the same for them all, as the radius
    // is 0.
    for (int j = 0; j < columns; ++j)
        add(profile.front(), static_cast<float>(j) + 0.5f);
    // Index of an inner ring's first vertex. The top pole takes `columns` vertices and each inner
    // ring columns + 1, so with 4 columns ring 1 starts at 4 and ring 2 at 9. Ring 0 must not be
    // passed.
    const auto ringStart = [columns](std::size_t ring) {
        return static_cast<std::uint32_t>(columns +
                                          (ring - 1) * static_cast<std::size_t>(columns + 1));
    };
    for (std::size_t ring = 1; ring + 1 < ringCount; ++ring) {
        // The last step repeats the position of column 0 with uv.x = 1, which is the doubled seam.
        for (int j = 0; j <= columns; ++j)
            add(profile[ring], static_cast<float>(j));
    }
    const std::uint32_t bottom = static_cast<std::uint32_t>(positions.size());
    for (int j = 0; j < columns; ++j)
        add(profile.back(), static_cast<float>(j) + 0.5f);

    std::vector<std::uint32_t> triangles;
    // With three rings these are the same ring, and both caps share it.
    const std::uint32_t firstRing = ringStart(1), lastRing = ringStart(ringCount - 2);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(columns); ++j) {
        // Top, lower right, lower left is clockwise from outside; the bottom cap below runs left,
        // right, pole for the same reason.
        triangles.insert(triangles.end(), {top + j, firstRing + j + 1, firstRing + j});
        triangles.insert(triangles.end(), {lastRing + j, lastRing + j + 1, bottom + j});
    }
    // Joins neighbouring inner rings. The poles are left out, because their vertices are laid out
    // differently; with three rings the loop does not run.
    for (std::size_t ring = 1; ring + 2 < ringCount; ++ring) {
        const std::uint32_t upper = ringStart(ring), lower = ringStart(ring + 1);
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(columns); ++j) {
            // Upper left, upper right, lower left; then upper right, lower right, lower left.
            triangles.insert(triangles.end(), {upper + j, upper + j + 1, lower + j});
            triangles.insert(triangles.end(), {upper + j + 1, lower + j + 1, lower + j});
        }
    }
    Finish(mesh, std::move(positions), std::move(normals), std::move(uv), std::move(triangles));
}

// Gives bands + 1 rings of a unit sphere, evenly spaced in angle. Two bands give pole, equator and
// pole, with the equator at v = 0.5. On a unit sphere the position is also the normal, so both
// pairs get the same numbers.
std::vector<ProfileRing> SphereProfile(int bands) {
    std::vector<ProfileRing> profile;
    for (int k = 0; k <= bands; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(bands);
        const float angle = Mathf::kPi * t;
        // Exact poles: sin(pi) is not quite 0 in float.
        const float radial = k == 0 || k == bands ? 0.0f : std::sin(angle);
        const float height = k == 0 ? 1.0f : (k == bands ? -1.0f : std::cos(angle));
        profile.push_back(ProfileRing{height, radial, radial, height, 1.0f - t});
    }
    return profile;
}

// Adds a quad as two clockwise triangles, given its corners as seen from its front.
void Quad(std::vector<std::uint32_t>& triangles, std::uint32_t bottomLeft,
          std::uint32_t bottomRight, std::uint32_t topLeft, std::uint32_t topRight) {
    // The quad is split along the diagonal from top right to bottom left.
    triangles.insert(triangles.end(),
                     {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
}

// A triangle of the target that faces the projection, with what the line test needs,
// computed once per patch: its edges and its extent across the projection (along the patch's
// right and up axes), which rules most facets out with four comparisons.
struct Facet {
    // Indices into the target's vertex list, kept so that its normals and uv can be blended at the
    // hit.
    std::uint32_t a, b, c;
    // The normal is the plain cross product of the edges and is not of unit length.
    Vector3 origin, edge1, edge2, normal;
    Vector2 low, high;
};

// The infinite distance lets the first hit win whatever its value. u is the weight of corner b and
// v that of corner c; corner a gets the rest. The facet pointer leads into the caller's list,
// which must not grow while the hit is in use.
struct SurfaceHit {
    bool found = false;
    float distance = std::numeric_limits<float>::infinity();
    const Facet* facet = nullptr;
    float u = 0.0f, v = 0.0f;
};

// The first facet facing the line through `point` along `direction` (the whole line counts,
// so the point may lie inside or beyond the mesh).
SurfaceHit FirstSurface(const std::vector<Facet>& facets, const Vector3& point,
                        const Vector2& across, const Vector3& direction) {
    // Barycentric slack, so that a point on a shared edge is not lost between two facets.
    constexpr float kSlack = 1e-5f;
    // Solves for the line's crossing with each facet by the Möller-Trumbore method and keeps the
    // one with the smallest signed distance. `across` must be the point's coordinates on the same
    // right and up axes as the facets' extents.
    SurfaceHit best;
    for (const Facet& facet : facets) {
        if (across.x < facet.low.x || across.x > facet.high.x || across.y < facet.low.y ||
            across.y > facet.high.y)
            continue;
        const Vector3 p = Vector3::Cross(direction, facet.edge2);
        const float determinant = Vector3::Dot(facet.edge1, p);
        // A determinant near zero means the line runs along the facet's plane, or the facet has
        // almost no area; dividing by it would give useless weights.
        if (std::fabs(determinant) < 1e-12f)
            continue;
        const float inverse = 1.0f / determinant;
        const Vector3 s = point - facet.origin;
        const float u = Vector3::Dot(s, p) * inverse;
        if (u < -kSlack || u > 1.0f + kSlack)
            continue;
        const Vector3 q = Vector3::Cross(s, facet.edge1);
        const float v = Vector3::Dot(direction, q) * inverse;
        if (v < -kSlack || u + v > 1.0f + kSlack)
            continue;
        const float t = Vector3::Dot(facet.edge2, q) * inverse;
        // Distances are signed, so a hit at -2 beats one at 1: it lies nearer to where the
        // projection comes from. On a tie the earlier facet stays.
        if (t < best.distance)
            best = SurfaceHit{true, t, &facet, u, v};
    }
    return best;
}

}  // namespace

std::unique_ptr<Mesh> MeshBuilder::Sphere(float radius, int longitudeSegments,
                                          int latitudeSegments) {
    auto mesh = std::make_unique<Mesh>();
    Sphere(*mesh, radius, longitudeSegments, latitudeSegments);
    return mesh;
}

void MeshBuilder::Sphere(Mesh& mesh, float radius, int longitudeSegments, int latitudeSegments) {
    // Checking here names "Sphere" in the log and reports a bad radius once; the three checks in
    // Ellipsoid then pass.
    radius = CheckedLength(radius, 0.5f, "radius", "Sphere");
    Ellipsoid(mesh, Vector3{radius, radius, radius}, longitudeSegments, latitudeSegments);
}

std::unique_ptr<Mesh> MeshBuilder::Ellipsoid(const Vector3& radii, int longitudeSegments,
                                             int latitudeSegments) {
    auto mesh = std::make_unique<Mesh>();
    Ellipsoid(*mesh, radii, longitudeSegments, latitudeSegments);
    return mesh;
}

void MeshBuilder::Ellipsoid(Mesh& mesh, const Vector3& radii, int longitudeSegments,
                            int latitudeSegments) {
    const Vector3 r{CheckedLength(radii.x, 0.5f, "x radius", "Ellipsoid"),
                    CheckedLength(radii.y, 0.5f, "y radius", "Ellipsoid"),
                    CheckedLength(radii.z, 0.5f, "z radius", "Ellipsoid")};
    const int columns = CheckedCount(longitudeSegments, 3, "longitude segments", "Ellipsoid");
    const int bands = CheckedCount(latitudeSegments, 2, "latitude segments", "Ellipsoid");
    Revolve(mesh, SphereProfile(bands), columns);
    // The unit sphere scaled; normals scale by the inverse (the gradient of the ellipsoid).
    for (Vector3& vertex : mesh.vertices)
        vertex = Vector3::Scale(vertex, r);
    // For radii (2, 1, 1) the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and after
    // normalising (0.447, 0.894, 0): it tilts away from the long axis. The checked radii are above
    // zero, so the divisions hold.
    for (Vector3& normal : mesh.normals)
        normal = Vector3{normal.x / r.x, normal.y / r.y, normal.z / r.z}.Normalized();
    // The bounds set by Finish inside Revolve were those of the unit sphere.
    mesh.RecalculateBounds();
}

std::unique_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = std::make_unique<Mesh>();
    Capsule(*mesh, radius, height, segments, capRings);
    return mesh;
}

void MeshBuilder::Capsule(Mesh& mesh, float radius, float height, int segments, int capRings) {
    radius = CheckedLength(radius, 0.5f, "radius", "Capsule");
    // The radius must be settled first, since it gives both the fallback and the lower limit for
    // the height. A height of exactly twice the radius gives a sphere.
    height = CheckedLength(height, 2.0f * radius, "height", "Capsule");
    if (height < 2.0f * radius) {
        Log().Error("Capsule: the height (" + std::to_string(height) +
                    ") must be at least twice the radius (" + std::to_string(radius) + "); using " +
                    std::to_string(2.0f * radius));
        height = 2.0f * radius;
    }
    const int columns = CheckedCount(segments, 3, "segments", "Capsule");
    const int rings = CheckedCount(capRings, 1, "cap rings", "Capsule");
    // Distance from the centre to each hemisphere's centre: a height of 2 and a radius of 0.5 give
    // 0.5.
    const float middle = height * 0.5f - radius;
    // uv.y follows the length of the profile, so texels keep their size over caps and sides.
    const float length = Mathf::kPi * radius + 2.0f * middle;
    std::vector<ProfileRing> profile;
    // k counts steps down the whole half circle, from 0 at the top pole through `rings` at the
    // equator to 2 * rings at the bottom pole. With 2 cap rings, k = 1 is at 45 degrees and k = 4
    // is the lower pole.
    const auto cap = [&](int first, int last, float centerY, float arcBefore) {
        for (int k = first; k <= last; ++k) {
            const float angle =
                0.5f * Mathf::kPi * static_cast<float>(k) / static_cast<float>(rings);
            const bool pole = k == 0 || k == 2 * rings;
            const float radial = pole ? 0.0f : std::sin(angle);
            const float up = k == 0 ? 1.0f : (k == 2 * rings ? -1.0f : std::cos(angle));
            // The angle already includes the upper cap's arc, so arcBefore carries only the
            // straight part. With radius 0.5 and height 2 the profile is about 2.571 long, and the
            // two equators get v of about 0.69 and 0.31.
            const float arc = arcBefore + radius * angle;
            profile.push_back(ProfileRing{centerY + radius * up, radius * radial, radial, up,
                                          1.0f - arc / length});
        }
    };
    cap(0, rings, middle, 0.0f);
    // The lower hemisphere starts at the equator again, lower by the straight part; with no
    // straight part that ring would repeat the upper one.
    cap(middle > 0.0f ? rings : rings + 1, 2 * rings, -middle, 2.0f * middle);
    Revolve(mesh, profile, columns);
}

std::unique_ptr<Mesh> MeshBuilder::Box(const Vector3& size) {
    auto mesh = std::make_unique<Mesh>();
    Box(*mesh, size);
    return mesh;
}

// Each face has its own four vertices, 24 in all, because the corners need a different normal and
// uv on each face they touch.
void MeshBuilder::Box(Mesh& mesh, const Vector3& size) {
    const Vector3 half = Vector3{CheckedLength(size.x, 1.0f, "width", "Box"),
                                 CheckedLength(size.y, 1.0f, "height", "Box"),
                                 CheckedLength(size.z, 1.0f, "depth", "Box")} *
                         0.5f;
    struct Face {
        Vector3 normal, up;
    };
    // The top and bottom faces cannot use y as their up, as it is their normal, so they take +z
    // and -z.
    static constexpr Face kFaces[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
    };
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    for (const Face& face : kFaces) {
        // Seen from outside (looking along -normal) right x up = -normal in a left-handed frame.
        const Vector3 right = Vector3::Cross(face.normal, face.up);
        // Scaling by the half sizes picks the right extent for each axis. For size (2, 4, 6) the
        // +x face has its centre at (1, 0, 0), r = (0, 0, 3) and u = (0, 2, 0).
        const Vector3 center = Vector3::Scale(face.normal, half);
        const Vector3 r = Vector3::Scale(right, half), u = Vector3::Scale(face.up, half);
        const auto first = static_cast<std::uint32_t>(positions.size());
        // The order is bottom left, bottom right, top left, top right; the uvs and the arguments
        // of Quad below rely on it.
        const Vector3 corners[] = {center - r - u, center + r - u, center - r + u, center + r + u};
        const Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            positions.push_back(corners[i]);
            normals.push_back(face.normal);
            uv.push_back(uvs[i]);
        }
        Quad(triangles, first, first + 1, first + 2, first + 3);
    }
    Finish(mesh, std::move(positions), std::move(normals), std::move(uv), std::move(triangles));
}

std::unique_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisions) {
    auto mesh = std::make_unique<Mesh>();
    Plane(*mesh, width, depth, subdivisions);
    return mesh;
}

// A flat grid in the xz plane, centred on the origin and facing +y, with (cells + 1) squared
// shared vertices: 2 subdivisions give 9 vertices and 8 triangles.
void MeshBuilder::Plane(Mesh& mesh, float width, float depth, int subdivisions) {
    width = CheckedLength(width, 10.0f, "width", "Plane");
    depth = CheckedLength(depth, 10.0f, "depth", "Plane");
    const int cells = CheckedCount(subdivisions, 1, "subdivisions", "Plane");
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const Vector2 t{static_cast<float>(i) / static_cast<float>(cells),
                            static_cast<float>(j) / static_cast<float>(cells)};
            positions.push_back(Vector3{(t.x - 0.5f) * width, 0.0f, (t.y - 0.5f) * depth});
            normals.push_back(Vector3::Up);
            uv.push_back(t);
        }
    }
    // Must match the order of the loops above, with i running fastest: with 2 cells, (1, 2) is
    // vertex 2 * 3 + 1 = 7.
    const auto index = [cells](int i, int j) {
        return static_cast<std::uint32_t>(j * (cells + 1) + i);
    };
    // Seen from above, +x is right and +z is up.
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i)
            Quad(triangles, index(i, j), index(i + 1, j), index(i, j + 1), index(i + 1, j + 1));
    }
    Finish(mesh, std::move(positions), std::move(normals), std::move(uv), std::move(triangles));
}

std::unique_ptr<Mesh> MeshBuilder::DecalPatch(const Mesh& target,
                                              const DecalPatchSettings& settings) {
    auto mesh = std::make_unique<Mesh>();
    DecalPatch(*mesh, target, settings);
    return mesh;
}

void MeshBuilder::DecalPatch(Mesh& mesh, const Mesh& target, const DecalPatchSettings& settings) {
    // The old content goes first, so each early return leaves an empty mesh. `target` must be a
    // different mesh, as it would otherwise be emptied before it is read.
    mesh.Clear();
    Vector3 forward = settings.direction.Normalized();
    if (forward.SqrMagnitude() == 0.0f) {
        Log().Error("DecalPatch: the projection direction is zero; projecting along +z");
        forward = Vector3::Forward;
    }
    // Only the part of the wanted up that lies across the projection counts. Nothing remains when
    // it is zero or parallel to the direction. For a projection straight down, the world's up is
    // no help either, and +z is used.
    Vector3 up = Vector3::ProjectOnPlane(settings.up, forward).Normalized();
    if (up.SqrMagnitude() == 0.0f) {
        // Any up across the direction will do; prefer the world's.
        up = Vector3::ProjectOnPlane(std::fabs(forward.y) < 0.9f ? Vector3::Up : Vector3::Forward,
                                     forward)
                 .Normalized();
    }
    // Seen along the projection, right x up = forward.
    const Vector3 right = Vector3::Cross(up, forward);
    const float width = CheckedLength(settings.size.x, 1.0f, "width", "DecalPatch");
    const float height = CheckedLength(settings.size.y, 1.0f, "height", "DecalPatch");
    const int columns = CheckedCount(settings.columns, 1, "columns", "DecalPatch");
    const int rows = CheckedCount(settings.rows, 1, "rows", "DecalPatch");
    // Zero and negative offsets are allowed, so CheckedLength does not fit; only NaN and infinity
    // are replaced.
    const float offset = std::isfinite(settings.surfaceOffset) ? settings.surfaceOffset : 0.0f;

    // Coordinates on the patch's axes, measured from the target's origin and not from the patch's
    // centre. Facets and grid points both use them, so they can be compared directly.
    const auto across = [&](const Vector3& p) {
        return Vector2{Vector3::Dot(p, right), Vector3::Dot(p, up)};
    };
    std::vector<Facet> facets;
    for (int subMesh = 0; subMesh < target.SubMeshCount(); ++subMesh) {
        const auto& indices = target.GetTriangles(subMesh);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The target's vertex list is public and may have changed since its indices were
            // checked.
            if (a >= target.vertices.size() || b >= target.vertices.size() ||
                c >= target.vertices.size())
                continue;
            const Vector3 e1 = target.vertices[b] - target.vertices[a];
            const Vector3 e2 = target.vertices[c] - target.vertices[a];
            // A triangle without area has a zero normal, so the test below drops it together with
            // the faces that are turned away.
            const Vector3 normal = Vector3::Cross(e1, e2);
            // Only front faces turned towards the projector can be hit.
            if (Vector3::Dot(normal, forward) >= 0.0f)
                continue;
            // The extent starts inside out, so the first corner sets both ends.
            Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
            Vector2 high = -low;
            for (const std::uint32_t corner : {a, b, c}) {
                const Vector2 at = across(target.vertices[corner]);
                low = Vector2::Min(low, at);
                high = Vector2::Max(high, at);
            }
            // Widened a little, as the barycentric test is.
            const Vector2 margin = (high - low) * 1e-4f + Vector2{1e-6f, 1e-6f};
            facets.push_back(
                Facet{a, b, c, target.vertices[a], e1, e2, normal, low - margin, high + margin});
        }
    }
    if (facets.empty()) {
        Log().Error("DecalPatch: the target mesh \"" + target.Name() +
                    "\" has no triangles facing the projection");
        return;
    }
    // A list of another length cannot be indexed by vertex. Without normals the facet's own is
    // used, and without uv the patch's coordinates go into uv2.
    const bool hasNormals = target.normals.size() == target.vertices.size();
    const bool hasUv = target.uv.size() == target.vertices.size();

    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv, uv2;
    // One flag per grid point, in the same order as the vertex lists, so a vertex index also finds
    // its flag.
    std::vector<bool> landed;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const Vector2 t{static_cast<float>(column) / static_cast<float>(columns),
                            static_cast<float>(row) / static_cast<float>(rows)};
            // The grid starts at the lower left corner. With a width of 2 and 4 columns, column 1
            // has t.x = 0.25 and lies 0.5 to the left of the centre.
            const Vector3 point =
                settings.center + right * ((t.x - 0.5f) * width) + up * ((t.y - 0.5f) * height);
            const SurfaceHit hit = FirstSurface(facets, point, across(point), forward);
            uv.push_back(t);
            landed.push_back(hit.found);
            // A missed point still gets an entry in each list, which keeps the row and column
            // arithmetic of `index` valid. No quad uses it.
            if (!hit.found) {
                positions.push_back(point);
                normals.push_back(-forward);
                uv2.push_back(t);
                continue;
            }
            const Facet& facet = *hit.facet;
            // The three weights sum to 1, so the blends below give back a corner's own value at
            // that corner.
            const float w = 1.0f - hit.u - hit.v;
            Vector3 normal = facet.normal.Normalized();
            if (hasNormals) {
                const Vector3 blended = target.normals[facet.a] * w +
                                        target.normals[facet.b] * hit.u +
                                        target.normals[facet.c] * hit.v;
                // Opposing corner normals can cancel out, and then the facet's normal stays.
                if (blended.SqrMagnitude() > 0.0f)
                    normal = blended.Normalized();
            }
            // The distance may be negative, which moves the point back towards the projector. The
            // offset follows the surface normal and not the projection, so it lifts the patch
            // evenly on slopes.
            positions.push_back(point + forward * hit.distance + normal * offset);
            normals.push_back(normal);
            uv2.push_back(hasUv ? target.uv[facet.a] * w + target.uv[facet.b] * hit.u +
                                      target.uv[facet.c] * hit.v
                                : t);
        }
    }
    const auto index = [columns](int column, int row) {
        return static_cast<std::uint32_t>(row * (columns + 1) + column);
    };
    std::vector<std::uint32_t> triangles;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Corners as seen along the projection, in the order Quad expects, so the patch faces
            // the projector.
            const std::uint32_t corners[] = {index(column, row), index(column + 1, row),
                                             index(column, row + 1), index(column + 1, row + 1)};
            // One missed corner is enough to drop the quad, since that vertex still lies on the
            // projection plane and would stretch the patch off the surface.
            bool all = true;
            for (const std::uint32_t corner : corners)
                all = all && landed[corner];
            if (all)
                Quad(triangles, corners[0], corners[1], corners[2], corners[3]);
        }
    }
    std::size_t missed = 0;
    for (const bool found : landed)
        missed += found ? 0 : 1;
    // Nothing has been stored yet, so the mesh stays empty as it was cleared.
    if (missed == landed.size()) {
        Log().Error("DecalPatch: the region around (" + std::to_string(settings.center.x) + ", " +
                    std::to_string(settings.center.y) + ", " + std::to_string(settings.center.z) +
                    ") misses the mesh \"" + target.Name() + "\" entirely");
        return;
    }
    if (missed > 0) {
        Log().Warning("DecalPatch: " + std::to_string(missed) + " of " +
                      std::to_string(landed.size()) + " grid points found no surface of \"" +
                      target.Name() + "\"; their quads are left out");
    }
    // uv runs 0 to 1 over the patch, while uv2 carries the target's own coordinates where it has
    // them. The vertices go in before SetTriangles, which checks against them. The missed points
    // are stored too, so the bounds include them.
    mesh.vertices = std::move(positions);
    mesh.normals = std::move(normals);
    mesh.uv = std::move(uv);
    mesh.uv2 = std::move(uv2);
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
}

// Names match exactly, including case. Each call builds a new mesh with the default sizes, owned
// by the caller; an unknown name gives nullptr without a log line.
std::unique_ptr<Mesh> MeshBuilder::BuiltIn(std::string_view name) {
    if (name == "Cube")
        return Box();
    if (name == "Sphere")
        return Sphere();
    if (name == "Capsule")
        return Capsule();
    if (name == "Plane")
        return Plane();
    return nullptr;
}

}  // namespace blush
