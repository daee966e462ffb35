#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRecipe.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// An engine over a throwaway assets folder, loading meshes by name.
class MeshRecipes : public ::testing::Test {
protected:
    // Builds the engine on the temporary folder and then attaches the log capture, which needs a
    // live engine. Call it before reading the log if nothing has been loaded yet.
    Engine& MakeEngine() {
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        log = std::make_unique<test::LogCapture>(*engine);
        return *engine;
    }
    // Creates the engine on first use, so tests can write their files first. The raw pointer is
    // used after the Ref it came from is gone, so the tests rely on the engine keeping the mesh
    // loaded.
    Mesh* Load(const char* name) {
        if (!engine) MakeEngine();
        return engine->Loaded().Load<Mesh>(name).Get();
    }
    // Dereferences log, so a Load or MakeEngine call has to come first.
    int Errors() const { return log->Count(LogType::Error); }

    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<test::LogCapture> log;
};

// Every triangle faces away from `inside` (front faces wind clockwise seen from outside).
void ExpectFacingOut(const Mesh& mesh, const Vector3& inside) {
    const auto triangles = mesh.AllTriangles();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = mesh.vertices[triangles[i]], b = mesh.vertices[triangles[i + 1]], c = mesh.vertices[triangles[i + 2]];
        const Vector3 centroid = (a + b + c) / 3.0f;
        // The test is valid for shapes whose faces can all be seen from the given inside point,
        // such as a stretched sphere and its centre.
        ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), centroid - inside), 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(MeshRecipes, AShapeRecipeLoadsByNameAndIsShared) {
    assets.Write("meshes/Egg.json", R"({"shape": "ellipsoid", "radii": [0.1, 0.2, 0.3], "segments": 12, "rings": 8})");
    Mesh* egg = Load("Egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->Name(), "Egg");
    ExpectNear(egg->GetBounds().extents, {0.1f, 0.2f, 0.3f});
    // 12 segments and 8 rings, with single triangles at the poles: 2 * 12 * (8 - 1) = 168.
    EXPECT_EQ(egg->TriangleCount(), 2 * 12 * 7);
    // The same pointer, not an equal mesh: a second load must not build again.
    EXPECT_EQ(Load("Egg"), egg);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MeshRecipes, PartsArePlacedAndKeepTheirSubMeshes) {
    assets.Write("meshes/Pair.json", R"({"parts": [
        {"shape": "box", "size": [1, 1, 1], "position": [2, 0, 0]},
        {"shape": "box", "size": [1, 2, 1], "rotation": [0, 0, 90], "position": [-2, 0, 0], "subMesh": 1}]})");
    const Mesh& pair = *Load("Pair");
    EXPECT_EQ(pair.SubMeshCount(), 2);
    // 12 triangles of 3 indices. A box has 24 vertices, four per face, so two parts make the 48
    // below.
    EXPECT_EQ(pair.GetTriangles(0).size(), 36u);
    EXPECT_EQ(pair.GetTriangles(1).size(), 36u);
    EXPECT_EQ(pair.vertices.size(), 48u);
    // The second box, turned a quarter about z, lies along x from -3 to -1.
    ExpectNear(pair.GetBounds().Min(), {-3.0f, -0.5f, -0.5f});
    // The first box is centred at x = 2 with half size 0.5, which sets the right edge at 2.5.
    ExpectNear(pair.GetBounds().Max(), {2.5f, 0.5f, 0.5f});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MeshRecipes, AMirroringScaleStillWindsEveryFaceOutwards) {
    // A negative scale on one axis turns triangles inside out unless their winding is reversed.
    // The uneven z scale also makes normals wrong if they are simply scaled like positions.
    assets.Write("meshes/Mirror.json", R"({"shape": "sphere", "radius": 1, "scale": [-1, 1, 2], "position": [0, 5, 0]})");
    const Mesh& mirrored = *Load("Mirror");
    ExpectFacingOut(mirrored, {0.0f, 5.0f, 0.0f});
    for (std::size_t i = 0; i < mirrored.vertices.size(); ++i) {
        // Normals of the stretched sphere still point away from its centre.
        ASSERT_GT(Vector3::Dot(mirrored.normals[i], mirrored.vertices[i] - Vector3{0.0f, 5.0f, 0.0f}), 0.0f);
    }
}

TEST_F(MeshRecipes, ADentPressesASmoothHollowIntoThePlacedSurfaceOnly) {
    // A ball of radius 1 placed at (0, 5, 0), with a hollow 0.1 deep at its front (-z) and
    // 0.4 across, given in the space the ball is placed into.
    assets.Write("meshes/Plain.json", R"({"shape": "sphere", "radius": 1, "segments": 64, "rings": 48, "position": [0, 5, 0]})");
    assets.Write("meshes/Dented.json", R"({"shape": "sphere", "radius": 1, "segments": 64, "rings": 48, "position": [0, 5, 0],
        "dents": [{"center": [0, 5, -1], "radii": [0.4, 0.4, 0.4], "depth": 0.1}]})");
    const Mesh& plain = *Load("Plain");
    const Mesh& dented = *Load("Dented");
    ASSERT_EQ(dented.vertices.size(), plain.vertices.size());
    float deepest = 0.0f;
    for (std::size_t i = 0; i < dented.vertices.size(); ++i) {
        const Vector3 from = plain.vertices[i] - Vector3{0.0f, 5.0f, 0.0f};
        const float radius = (dented.vertices[i] - Vector3{0.0f, 5.0f, 0.0f}).Magnitude();
        deepest = std::max(deepest, 1.0f - radius);
        if ((plain.vertices[i] - Vector3{0.0f, 5.0f, -1.0f}).Magnitude() >= 0.4f) {
            // Outside the hollow nothing moves.
            ExpectNear(dented.vertices[i], plain.vertices[i]);
            ExpectNear(dented.normals[i], plain.normals[i]);
            continue;
        }
        // Inside it the surface sinks along the normal, less towards the edge.
        EXPECT_LE(radius, 1.0f + 1e-5f);
        EXPECT_GT(Vector3::Dot(dented.normals[i], from), 0.0f) << "the normal still points out";
    }
    EXPECT_NEAR(deepest, 0.1f, 0.005f);
    // The hollow's wall faces in towards its middle: normals there lean towards the -z axis.
    int leaning = 0, walls = 0;
    for (std::size_t i = 0; i < dented.vertices.size(); ++i) {
        const Vector3 at = dented.vertices[i] - Vector3{0.0f, 5.0f, 0.0f};
        const float across = Vector3{at.x, at.y, 0.0f}.Magnitude();
        if (at.z > 0.0f || across < 0.12f || across > 0.25f) continue;
        ++walls;
        leaning += Vector3::Dot(dented.normals[i], Vector3{at.x, at.y, 0.0f}) < 0.0f ? 1 : 0;
    }
    EXPECT_GT(walls, 0);
    EXPECT_EQ(leaning, walls);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MeshRecipes, ADecalLiesOnItsTargetRecipeWithItsUvInTheRect) {
    assets.Write("meshes/Ball.json", R"({"shape": "sphere", "radius": 0.5, "segments": 48, "rings": 32, "position": [0, 1, 0]})");
    assets.Write("meshes/Spot.json", R"({"shape": "decal", "target": "Ball", "center": [0, 1, -1], "direction": [0, 0, 1],
        "size": [0.4, 0.2, 0], "columns": 8, "rows": 4, "uvRect": [0.5, 0.25, 0.5, 0.25]})");
    const Mesh& spot = *Load("Spot");
    // 8 columns and 4 rows give 9 * 5 points and 8 * 4 * 2 triangles.
    ASSERT_EQ(spot.vertices.size(), 45u);
    EXPECT_EQ(spot.TriangleCount(), 64);
    for (std::size_t i = 0; i < spot.vertices.size(); ++i) {
        // Distance is measured from (0, 1, 0) because the decal lands on Ball with its position
        // already applied. The tolerance allows for flat facets lying just inside the radius.
        EXPECT_NEAR((spot.vertices[i] - Vector3{0.0f, 1.0f, 0.0f}).Magnitude(), 0.5f, 0.005f);
        EXPECT_LT(spot.vertices[i].z, 0.0f);
        // uvRect reads as x, y, width, height: u runs from 0.5 to 0.5 + 0.5 and v from 0.25 to
        // 0.25 + 0.25.
        EXPECT_GE(spot.uv[i].x, 0.5f);
        EXPECT_LE(spot.uv[i].x, 1.0f);
        EXPECT_GE(spot.uv[i].y, 0.25f);
        EXPECT_LE(spot.uv[i].y, 0.5f);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MeshRecipes, ANamedMeshPartMayBeABuiltInOrAnotherRecipe) {
    assets.Write("meshes/Pebble.json", R"({"shape": "sphere", "radius": 0.1})");
    assets.Write("meshes/Heap.json", R"({"parts": [{"shape": "mesh", "mesh": "Pebble"}, {"shape": "mesh", "mesh": "Cube", "position": [0, 2, 0]}]})");
    const Mesh& heap = *Load("Heap");
    // The pebble sets the lowest y at -0.1, the wider cube sets x and z, and the cube raised by 2
    // sets the top at 2.5.
    ExpectNear(heap.GetBounds().Min(), {-0.5f, -0.1f, -0.5f});
    ExpectNear(heap.GetBounds().Max(), {0.5f, 2.5f, 0.5f});
    // No file of that name was written, so the load falls back to the built-in mesh.
    ASSERT_NE(Load("Capsule"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

// One broken recipe: its description, the file's text, and a piece of the error that must be
// logged.
struct BadRecipe {
    const char* what;
    const char* text;
    const char* logged;
};

// The case's description as a test name: letters and digits, the rest as underscores.
std::string CaseName(const ::testing::TestParamInfo<BadRecipe>& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative char values. Test names may not
    // hold spaces, so "not JSON" becomes not_JSON.
    for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class BadMeshRecipes : public MeshRecipes, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(BadMeshRecipes, GetOneClearErrorAndAUnitCube) {
    assets.Write("meshes/Bad.json", GetParam().text);
    // Written for all cases but used by one: there Bad names Loop and Loop names Bad, a cycle
    // across two files that loading must detect instead of recursing.
    assets.Write("meshes/Loop.json", R"({"shape": "mesh", "mesh": "Bad"})");
    const Mesh* bad = Load("Bad");
    ASSERT_NE(bad, nullptr);
    // 12 triangles and half extents of 0.5 identify the substitute cube, so a caller gets a
    // visible mesh rather than null.
    EXPECT_EQ(bad->TriangleCount(), 12);
    ExpectNear(bad->GetBounds().extents, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(log->Contains(LogType::Error, GetParam().logged)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshRecipes,
    ::testing::Values(BadRecipe{"not JSON", "{shape: ", "meshes/Bad.json"},
                      BadRecipe{"not an object", "[1, 2]", "expected a mesh recipe"},
                      BadRecipe{"an unknown shape", R"({"shape": "torus"})", "unknown shape \"torus\""},
                      BadRecipe{"a missing decal target", R"({"shape": "decal", "target": "Nothing"})", "no mesh named \"Nothing\""},
                      BadRecipe{"a recipe that names itself", R"({"shape": "mesh", "mesh": "Loop"})", "names itself"},
                      BadRecipe{"nothing to build", R"({"parts": []})", "built no triangles"}), CaseName);

TEST_F(MeshRecipes, AMistypedFieldIsNamedWithItsFileAndTheRestIsBuilt) {
    assets.Write("meshes/Odd.json", R"({"shape": "sphere", "radius": "big", "segments": 8, "rings": 4})");
    const Mesh& odd = *Load("Odd");
    // 8 segments and 4 rings give 48 triangles, which shows that the fields after the mistyped
    // radius were still read.
    EXPECT_EQ(odd.TriangleCount(), 2 * 8 * 3);
    EXPECT_TRUE(log->Contains(LogType::Error, "meshes/Odd.json"));
    EXPECT_TRUE(log->Contains(LogType::Error, "radius"));
}

TEST_F(MeshRecipes, ANameWithoutRecipeOrBuiltInIsMissing) {
    // Unlike a broken recipe, a name with no recipe and no built-in gets no substitute cube.
    EXPECT_EQ(Load("Nowhere"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "No mesh named \"Nowhere\""));
}

TEST_F(MeshRecipes, CountsPastTheirLimitsBuildAtTheLimitAndRunawayRecipesStayBounded) {
    // Segments past the limit build a 256 by 256 sphere instead of exhausting memory.
    assets.Write("meshes/Fine.json", R"({"shape": "sphere", "segments": 100000, "rings": 2000000000})");
    const Mesh& fine = *Load("Fine");
    EXPECT_EQ(fine.TriangleCount(), 2 * 256 * 255);
    EXPECT_TRUE(log->Contains(LogType::Error, "meshes/Fine.json: Fine: MeshRecipe.segments: 100000 is past the limit of 256; using 256"));
    EXPECT_TRUE(log->Contains(LogType::Error, "MeshRecipe.rings: 2000000000 is past the limit of 256; using 256"));

    // A sub-mesh index past the limit would allocate that many sub-meshes.
    assets.Write("meshes/Far.json", R"({"parts": [{"shape": "box", "subMesh": 2000000000}]})");
    EXPECT_EQ(Load("Far")->SubMeshCount(), MeshRecipe::kMostSubMesh + 1);
    EXPECT_TRUE(log->Contains(LogType::Error, "Far: MeshRecipe.parts[0].subMesh: 2000000000 is past the limit of 63"));

    // Maths that overflow a float leave a unit cube, not infinite vertices.
    assets.Write("meshes/Vast.json", R"({"shape": "sphere", "radius": 3, "scale": [3e38, 3e38, 3e38]})");
    EXPECT_EQ(Load("Vast")->vertices.size(), 24u);
    EXPECT_TRUE(log->Contains(LogType::Error, "meshes/Vast.json: the recipe of shape \"sphere\" built positions or normals that are not finite"));

    // Recipes whose parts name recipes with parts multiply; the whole stops at the vertex limit.
    assets.Write("meshes/Grid.json", R"({"shape": "plane", "subdivisions": 256})");  // 66,049 vertices
    assets.Write("meshes/Quad.json", R"({"parts": [{"shape": "mesh", "mesh": "Grid"}, {"shape": "mesh", "mesh": "Grid"},
        {"shape": "mesh", "mesh": "Grid"}, {"shape": "mesh", "mesh": "Grid"}]})");
    std::string quads;
    for (int i = 0; i < 5; ++i) quads += std::string(i ? ", " : "") + R"({"shape": "mesh", "mesh": "Quad"})";
    assets.Write("meshes/Many.json", R"({"parts": [)" + quads + "]}");
    const Mesh& many = *Load("Many");
    EXPECT_EQ(many.vertices.size(), 3u * 4u * 66'049u);
    EXPECT_TRUE(log->Contains(LogType::Error, "meshes/Many.json: parts[3] would take the recipe past 1000000 vertices; it and the 1 parts after it are left out"));
}

}  // namespace
}  // namespace blush
