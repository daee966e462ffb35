#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

class SkinnedMeshes : public ::testing::Test {
protected:
    SkinnedMeshes() {
        // A unit quad facing -z, with two shapes: the first corner lifts, the whole quad
        // pushes forward and its normals tilt towards +x.
        face.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        face.normals.assign(4, Vector3::Back);
        face.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        face.uv2 = face.uv;
        face.SetTriangles({2, 3, 0, 3, 1, 0});
        face.RecalculateBounds();
        face.AddBlendShape("Lift", {{0, 1, 0}, {}, {}, {}});
        face.AddBlendShape("Pout", std::vector<Vector3>(4, Vector3{0, 0, -1}),
                           std::vector<Vector3>(4, Vector3{1, 0, 0}));
        renderer = GameObject::Create("Face")->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(&face);
    }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    Mesh face;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(SkinnedMeshes, BakingAppliesWeightedBlendShapeOffsets) {
    Mesh baked;
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[0], Vector3::Zero);  // all weights start at 0

    renderer->SetBlendShapeWeight(face.GetBlendShapeIndex("Lift"), 50.0f);
    renderer->SetBlendShapeWeight(face.GetBlendShapeIndex("Pout"), 150.0f);  // clamped to 100
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 100.0f);
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[0], {0.0f, 0.5f, -1.0f});
    ExpectNear(baked.vertices[3], {1.0f, 1.0f, -1.0f});
    ExpectNear(baked.normals[0], Vector3{1.0f, 0.0f, -1.0f}.Normalized());
    EXPECT_EQ(baked.AllTriangles(), face.AllTriangles());
    EXPECT_TRUE(baked.uv[3].ExactlyEquals(Vector2{1.0f, 1.0f}));
    ExpectNear(baked.GetBounds().Max(), {1.0f, 1.0f, -1.0f});
    ExpectNear(renderer->localBounds().Min(), {0.0f, 0.0f, -1.0f});
    // The shared mesh is untouched.
    ExpectNear(face.vertices[0], Vector3::Zero);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(SkinnedMeshes, ThePoseMovesTheDeformedMeshInsideTheObject) {
    renderer->SetBlendShapeWeight(1, 100.0f);
    // Squash along x, then turn 90 degrees about y (+z onto +x), then move up.
    renderer->SetPose({0.0f, 2.0f, 0.0f}, Quaternion::AngleAxis(90.0f, Vector3::Up),
                      {2.0f, 1.0f, 1.0f});
    Mesh baked;
    renderer->BakeMesh(baked);
    // Corner (1, 0, 0) pushed to (1, 0, -1), scaled to (2, 0, -1), turned to (-1, 0, -2).
    ExpectNear(baked.vertices[1], {-1.0f, 2.0f, -2.0f});
    // The normal (1, 0, -1) takes the inverse scale, (0.5, 0, -1), then the turn.
    ExpectNear(baked.normals[1], Vector3{-1.0f, 0.0f, -0.5f}.Normalized());
}

TEST_F(SkinnedMeshes, WrongIndicesAndAMissingMeshAreLogged) {
    renderer->SetBlendShapeWeight(2, 10.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(-1), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "no blend shape 2 (the mesh has 2)"));

    renderer->SetSharedMesh(nullptr);
    Mesh baked;
    baked.vertices = {{1, 2, 3}};
    renderer->BakeMesh(baked);
    EXPECT_TRUE(baked.vertices.empty());
    EXPECT_EQ(log.Count(LogType::Error), 3);
    ExpectNear(renderer->localBounds().extents, Vector3::Zero);

    // Shapes must match the mesh.
    EXPECT_THROW(face.AddBlendShape("Short", {{0, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(face.AddBlendShape("Lift", std::vector<Vector3>(4)), std::invalid_argument);
    EXPECT_THROW(face.GetBlendShape(5), std::out_of_range);
}

}  // namespace
}  // namespace blush
