/*
 * Checks the geometry that MeshBuilder generates: closed solids, a plane, decal patches projected
 * onto other meshes, and the built-in meshes found by name. The solids run through one
 * parameterised test that looks at topology, winding, normals and bounds, while separate tests
 * compare surfaces with their equations. The decal tests project patches onto a box and a sphere,
 * where the landing points can be worked out by hand. Captured log counts show which inputs were
 * accepted and which were replaced or refused. Triangles count as facing the way Cross(b - a, c -
 * a) points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// Every vertex list has one entry per vertex.
void ExpectComplete(const Mesh& mesh) {
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uv2.size(), mesh.vertices.size());
}

// Whether the surface is closed and consistently wound: once vertices at the same place are
// merged, every edge is used by exactly two triangles, once in each direction.
bool IsClosedAndConsistent(const Mesh& mesh) {
    // Builders repeat vertices along seams and hard edges, so indices alone would make a closed
    // box look open. Positions are rounded to 1/10000 of a unit, and those that round alike share
    // an id.
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> welded;
    for (const Vector3& v : mesh.vertices) {
        const auto key = std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f),
                                         std::lround(v.z * 1e4f));
        // For a new place emplace stores the next free id, the map's size before insertion; for a
        // known place it keeps the old entry and returns that id.
        welded.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    std::map<std::pair<int, int>, int> directed;
    const auto triangles = mesh.AllTriangles();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // Edges run k to k + 1, with the modulo closing the triangle from corner 2 back to
            // corner 0.
            ++directed[{welded[triangles[i + k]], welded[triangles[i + (k + 1) % 3]]}];
        }
    }
    for (const auto& [edge, count] : directed) {
        // A hole leaves an edge without its reverse, and a flipped triangle runs an edge twice in
        // the same direction as its neighbour. Either one fails here.
        if (count != 1 || directed.count({edge.second, edge.first}) == 0)
            return false;
    }
    // A mesh without triangles passes the loop untouched, so it is refused here.
    return !directed.empty();
}

// One row of the closed-shape table: how to build the mesh and what it must measure. Building is
// deferred to a function so that it happens inside the test, after the fixture's engine exists.
struct ClosedShape {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> build;
    int triangles;
    Vector3 extents;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the struct's raw bytes.
void PrintTo(const ClosedShape& value, std::ostream* out) {
    *out << value.name;
}

class ClosedShapes : public ::testing::TestWithParam<ClosedShape> {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_P(ClosedShapes, AreClosedWithOutwardFacesAndNormals) {
    test::LogCapture log(engine);
    const auto mesh = GetParam().build();
    // The table's parameters are all valid, so a builder that logs anything here has rejected good
    // input.
    EXPECT_EQ(log.lines.size(), 0u);
    ExpectComplete(*mesh);
    EXPECT_EQ(mesh->TriangleCount(), GetParam().triangles);
    ExpectNear(mesh->GetBounds().center, Vector3::Zero);
    ExpectNear(mesh->GetBounds().extents, GetParam().extents);
    EXPECT_TRUE(IsClosedAndConsistent(*mesh));

    const auto triangles = mesh->AllTriangles();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = mesh->vertices[triangles[i]], b = mesh->vertices[triangles[i + 1]],
                      c = mesh->vertices[triangles[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << i / 3;
        // The centroid can stand in for the outward direction because the shapes are convex and
        // centred on the origin. A concave or shifted shape added to the table would need another
        // test.
        ASSERT_GT(Vector3::Dot(face, (a + b + c) / 3.0f), 0.0f)
            << "triangle " << i / 3 << " faces inwards";
    }
    // Copied first, because RecalculateNormals overwrites mesh->normals. Below, given holds the
    // builder's normals and mesh->normals those derived from the triangles.
    const std::vector<Vector3> given = mesh->normals;
    mesh->RecalculateNormals();
    for (std::size_t v = 0; v < given.size(); ++v) {
        ASSERT_NEAR(given[v].Magnitude(), 1.0f, 1e-5f);
        ASSERT_GT(Vector3::Dot(given[v], mesh->vertices[v]), 0.0f) << "vertex " << v;
        // The winding agrees with the normals given (loosely: poles and seams see fewer
        // triangles, and an octahedron's faces are far from its vertex normals).
        ASSERT_GT(Vector3::Dot(given[v], mesh->normals[v]), 0.5f) << "vertex " << v;
    }
    for (std::size_t v = 0; v < given.size(); ++v) {
        EXPECT_TRUE(mesh->uv[v].x >= 0.0f && mesh->uv[v].x <= 1.0f && mesh->uv[v].y >= 0.0f &&
                    mesh->uv[v].y <= 1.0f);
        // These builders fill uv2 with an exact copy of uv; decal patches differ and carry the
        // target's uv there.
        EXPECT_TRUE(mesh->uv2[v].ExactlyEquals(mesh->uv[v]));
    }
}

// Sphere-like counts are 2 * columns * (rings - 1), since the rows at the two poles have one
// triangle per column instead of two: 24 columns and 16 rings give 720. A capsule with 4 rings per
// cap has 8 rings plus one straight band, so 2 * 16 * 8 = 256. When its height equals twice the
// radius the band disappears and the count is 2 * 16 * 7 = 224.
INSTANTIATE_TEST_SUITE_P(
    MeshBuilder, ClosedShapes,
    ::testing::Values(ClosedShape{"Sphere",
                                  [] { return MeshBuilder::Sphere(0.5f, 24, 16); },
                                  2 * 24 * 15,
                                  {0.5f, 0.5f, 0.5f}},
                      ClosedShape{"Octahedron",
                                  [] { return MeshBuilder::Sphere(2.0f, 4, 2); },
                                  2 * 4 * 1,
                                  {2.0f, 2.0f, 2.0f}},
                      ClosedShape{"Ellipsoid",
                                  [] {
                                      return MeshBuilder::Ellipsoid({1.0f, 2.0f, 0.5f}, 32, 8);
                                  },
                                  2 * 32 * 7,
                                  {1.0f, 2.0f, 0.5f}},
                      ClosedShape{"Capsule",
                                  [] { return MeshBuilder::Capsule(0.5f, 3.0f, 16, 4); },
                                  2 * 16 * 8,
                                  {0.5f, 1.5f, 0.5f}},
                      ClosedShape{"CapsuleWithoutStraightPart",
                                  [] { return MeshBuilder::Capsule(0.5f, 1.0f, 16, 4); },
                                  2 * 16 * 7,
                                  {0.5f, 0.5f, 0.5f}},
                      ClosedShape{"Box",
                                  [] {
                                      return MeshBuilder::Box({1.0f, 2.0f, 3.0f});
                                  },
                                  12,
                                  {0.5f, 1.0f, 1.5f}}),
    [](const ::testing::TestParamInfo<ClosedShape>& param) {
        // The name becomes part of the test's name, so new rows need unique names made of letters,
        // digits or underscores.
        return std::string(param.param.name);
    });

TEST(MeshBuilderShapes, SurfacesLieWhereTheirParametersSay) {
    Engine engine(test::QuietOptions());
    const auto ellipsoid = MeshBuilder::Ellipsoid({1.0f, 2.0f, 0.5f}, 12, 6);
    for (std::size_t v = 0; v < ellipsoid->vertices.size(); ++v) {
        const Vector3 p = ellipsoid->vertices[v];
        // The ellipsoid's equation with radii 1, 2 and 0.5: the squares divided by 1, 4 and 0.25
        // add up to 1.
        EXPECT_NEAR(p.x * p.x + p.y * p.y / 4.0f + p.z * p.z / 0.25f, 1.0f, 1e-4f);
        // The normal of an ellipsoid is its gradient (x / a^2, y / b^2, z / c^2).
        ExpectNear(ellipsoid->normals[v], Vector3{p.x, p.y / 4.0f, p.z / 0.25f}.Normalized());
    }
    const auto capsule = MeshBuilder::Capsule(0.5f, 3.0f, 12, 3);
    for (const Vector3& p : capsule->vertices) {
        // Each point is one radius from the axis segment between y = -1 and 1.
        const Vector3 nearest{0.0f, std::clamp(p.y, -1.0f, 1.0f), 0.0f};
        // Height 3 less two radii of 0.5 leaves a straight part of length 2, hence the clamp to -1
        // and 1. Points on the caps clamp to an end and points on the side to their own height.
        EXPECT_NEAR(Vector3::Distance(p, nearest), 0.5f, 1e-5f);
    }
    // uv.x = 0.5 faces -z (towards a camera at the default placement looking along +z).
    const auto sphere = MeshBuilder::Sphere(1.0f, 8, 4);
    // Counted so that the check cannot pass by finding no such vertex. With 8 columns and 4 rings,
    // column 4 of ring 2 falls exactly on uv (0.5, 0.5).
    int centres = 0;
    for (std::size_t v = 0; v < sphere->vertices.size(); ++v) {
        if (sphere->uv[v].x != 0.5f || sphere->uv[v].y != 0.5f)
            continue;
        ExpectNear(sphere->vertices[v], Vector3::Back);
        ++centres;
    }
    EXPECT_EQ(centres, 1);
}

TEST(MeshBuilderShapes, PlaneFacesUpWithUvAlongXAndZ) {
    Engine engine(test::QuietOptions());
    const auto plane = MeshBuilder::Plane(4.0f, 2.0f, 4);
    ExpectComplete(*plane);
    // Four divisions a side give 5 * 5 vertices and 4 * 4 * 2 triangles.
    EXPECT_EQ(plane->vertices.size(), 25u);
    EXPECT_EQ(plane->TriangleCount(), 32);
    ExpectNear(plane->GetBounds().extents, {2.0f, 0.0f, 1.0f});
    const auto triangles = plane->AllTriangles();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = plane->vertices[triangles[i]], b = plane->vertices[triangles[i + 1]],
                      c = plane->vertices[triangles[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
    }
    for (std::size_t v = 0; v < plane->vertices.size(); ++v) {
        ExpectNear(plane->normals[v], Vector3::Up);
        // Width 4 puts x between -2 and 2, so x = 1 gives u = 1 / 4 + 0.5 = 0.75.
        EXPECT_NEAR(plane->uv[v].x, plane->vertices[v].x / 4.0f + 0.5f, 1e-6f);
        EXPECT_NEAR(plane->uv[v].y, plane->vertices[v].z / 2.0f + 0.5f, 1e-6f);
    }
}

TEST(MeshBuilderShapes, BadParametersAreLoggedAndReplaced) {
    Engine engine(test::QuietOptions());
    test::LogCapture log(engine);
    const auto sphere = MeshBuilder::Sphere(-1.0f, 2, 1);
    // One error per bad argument: the negative radius, 2 columns and 1 ring. The build goes on
    // with 3 columns and 2 rings, which gives the 6 triangles expected below.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(sphere->TriangleCount(), 2 * 3 * 1);
    // Radius 0.5 with 3 columns: one at +z, two at 120 degrees either side.
    ExpectNear(sphere->GetBounds().extents, {0.4330127f, 0.5f, 0.375f});
    const auto capsule = MeshBuilder::Capsule(1.0f, 0.5f, 8, 2);  // shorter than its two caps
    EXPECT_EQ(log.Count(LogType::Error), 4);
    // Height 0.5 is less than the 2 that two caps of radius 1 need, so the result is a ball of
    // height 2, still closed.
    ExpectNear(capsule->GetBounds().extents, {1.0f, 1.0f, 1.0f}, 1e-3f);
    EXPECT_TRUE(IsClosedAndConsistent(*capsule));
}

// --- Decal patches.

class DecalPatches : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
};

// Uses a flat target so that each patch vertex can be predicted from its uv alone. The centre's z
// of -3 matters just as a starting point for the projection; the vertices end up on the face at z
// = -0.5.
TEST_F(DecalPatches, LieOnAFlatFaceWithItsNormalAndPatchUv) {
    const auto box = MeshBuilder::Box();
    DecalPatchSettings settings;
    settings.center = {0.1f, 0.2f, -3.0f};  // in front of the -z face, projecting along +z
    settings.size = {0.4f, 0.2f};
    settings.columns = 4;
    settings.rows = 2;
    const auto patch = MeshBuilder::DecalPatch(*box, settings);
    EXPECT_EQ(log.lines.size(), 0u);
    ExpectComplete(*patch);
    // 4 columns and 2 rows give 5 * 3 grid points and 4 * 2 * 2 triangles.
    ASSERT_EQ(patch->vertices.size(), 15u);
    EXPECT_EQ(patch->TriangleCount(), 16);
    for (std::size_t v = 0; v < patch->vertices.size(); ++v) {
        const Vector2 uv = patch->uv[v];
        // Seen along +z, the patch's right is +x and its up +y.
        ExpectNear(patch->vertices[v],
                   {0.1f + (uv.x - 0.5f) * 0.4f, 0.2f + (uv.y - 0.5f) * 0.2f, -0.5f});
        ExpectNear(patch->normals[v], Vector3::Back);
    }
    ExpectNear(Vector3(patch->uv[14]), {1.0f, 1.0f, 0.0f});
    // uv2 is the box face's own uv under the patch: the -z face spans x -0.5..0.5 as u 0..1.
    EXPECT_NEAR(patch->uv2[0].x, 0.1f - 0.2f + 0.5f, 1e-5f);
    // Vertex 0 is the patch's lower left corner, at (-0.1, 0.1) on the face, so uv2 is (0.4, 0.6)
    // while its own uv is (0, 0).
    EXPECT_NEAR(patch->uv2[0].y, 0.2f - 0.1f + 0.5f, 1e-5f);
    // The patch faces back towards the projector, like the face it lies on.
    const auto triangles = patch->AllTriangles();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = patch->vertices[triangles[i]], b = patch->vertices[triangles[i + 1]],
                      c = patch->vertices[triangles[i + 2]];
        EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0.0f);
    }

    settings.surfaceOffset = 0.01f;
    // The offset lifts the patch off the surface along its normal, here from -0.5 to -0.51. On a
    // flat face the choice of vertex 7, the middle of the grid, makes no difference.
    EXPECT_NEAR(MeshBuilder::DecalPatch(*box, settings)->vertices[7].z, -0.51f, 1e-6f);
}

TEST_F(DecalPatches, FollowACurvedSurfaceFromAnyDirection) {
    const auto sphere = MeshBuilder::Sphere(1.0f, 48, 32);
    DecalPatchSettings settings;
    settings.center = {0.0f, 0.0f, 0.0f};  // inside: the whole line through each point counts
    settings.direction = {1.0f, 0.0f, 1.0f};
    settings.size = {0.8f, 0.8f};
    const auto patch = MeshBuilder::DecalPatch(*sphere, settings);
    EXPECT_EQ(log.lines.size(), 0u);
    // Columns and rows are left unset, so this also pins the settings' own defaults.
    EXPECT_EQ(patch->TriangleCount(), 2 * 16 * 16);
    const Vector3 towards = -Vector3{1.0f, 0.0f, 1.0f}.Normalized();
    const float facet = std::cos(Mathf::kPi / 32.0f);  // how far inside a facet can lie
    for (std::size_t v = 0; v < patch->vertices.size(); ++v) {
        const Vector3 p = patch->vertices[v];
        // The target is made of flat facets, so hits lie slightly inside the true sphere. The
        // lower limit is about 0.995, the upper one is the radius plus rounding.
        EXPECT_TRUE(p.Magnitude() >= facet - 1e-4f && p.Magnitude() <= 1.0f + 1e-5f)
            << p.Magnitude();
        // A line through the sphere meets it twice; the hit kept is the one whose surface faces
        // against the projection direction.
        EXPECT_GT(Vector3::Dot(p, towards), 0.0f);  // on the side that faces the projector
        EXPECT_GT(Vector3::Dot(patch->normals[v], p.Normalized()), 0.99f);
    }
}

TEST_F(DecalPatches, PointsOffTheMeshDropTheirQuadsAndAMissIsEmpty) {
    const auto box = MeshBuilder::Box();
    DecalPatchSettings settings;
    settings.center = {0.5f, 0.0f, -2.0f};  // half of it hangs past the box's edge
    settings.size = {1.0f, 0.5f};
    settings.columns = 4;
    settings.rows = 1;
    const auto partial = MeshBuilder::DecalPatch(*box, settings);
    // A partial miss is a warning and still returns a usable patch; the total miss further down is
    // an error.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    // Columns at x = 0, 0.25, 0.5 land (0.5 on the edge itself); 0.75 and 1 do not.
    EXPECT_EQ(partial->TriangleCount(), 2 * 2);
    // Goes through the triangle indices, not the vertex list, so it checks the points that are
    // drawn and says nothing about those that missed.
    for (const std::uint32_t index : partial->AllTriangles())
        EXPECT_NEAR(partial->vertices[index].z, -0.5f, 1e-6f);

    settings.center = {5.0f, 0.0f, -2.0f};
    const auto missed = MeshBuilder::DecalPatch(*box, settings);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(missed->vertices.empty());
    EXPECT_EQ(missed->TriangleCount(), 0);

    Mesh empty;
    EXPECT_EQ(MeshBuilder::DecalPatch(empty, settings)->TriangleCount(), 0);
    // An empty target adds a second error and also returns a mesh without triangles, so callers
    // get an object to use in both cases.
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(MeshBuilderShapes, BuiltInMeshesByName) {
    Engine engine(test::QuietOptions());
    EXPECT_EQ(MeshBuilder::BuiltIn("Cube")->TriangleCount(), 12);
    // 200 triangles are 10 * 10 quads, as Plane's division count squared times two.
    EXPECT_EQ(MeshBuilder::BuiltIn("Plane")->TriangleCount(), 200);
    EXPECT_NEAR(MeshBuilder::BuiltIn("Capsule")->GetBounds().extents.y, 1.0f, 1e-6f);
    EXPECT_NEAR(MeshBuilder::BuiltIn("Sphere")->GetBounds().extents.y, 0.5f, 1e-6f);
    // An unknown name gives null instead of a substitute mesh.
    EXPECT_EQ(MeshBuilder::BuiltIn("Teapot"), nullptr);
}

}  // namespace
}  // namespace blush
