#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// A character whose skin has a hand vertex on the right arm, a foot vertex on the left leg and
// a vertex on no bone; the animator raises the right arm sideways and swings the leg forward.
class SkinnedBones : public ::testing::Test {
protected:
    SkinnedBones() {
        character = test::MakeCharacter();
        character->transform().SetPosition({5.0f, 0.0f, 0.0f});
        skin.vertices = {{0.25f, 1.0f, 0.0f}, {-0.12f, 0.0f, 0.0f}, {0.0f, 1.5f, 0.0f}};
        skin.normals = {Vector3::Back, Vector3::Back, Vector3::Back};
        skin.SetTriangles({0, 1, 2});
        renderer = character->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(&skin);
        renderer->SetBones({Find("Body/ArmR"), Find("Body/LegL")});
        renderer->SetBoneIndices({0, 1, -1});

        controller.parameters = {{"Go", AnimatorParameterType::Trigger, 0.0f}};
        controller.states = {test::MakeState("rest", {}),
                             test::MakeState("pose", {test::RotationTrack("Body/ArmR", {{0.0f, {0, 0, 90}}}),
                                                      test::RotationTrack("Body/LegL", {{0.0f, {-90, 0, 0}}})})};
        controller.transitions = {test::MakeTransition("rest", "pose", {{"Go", AnimatorConditionMode::If, 0}})};
        character->AddComponent<Animator>()->SetController(&controller);
    }

    Transform* Find(const char* path) { return character->transform().Find(path); }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    GameObject* character = nullptr;
    Mesh skin;
    AnimatorController controller;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(SkinnedBones, BakingFollowsTheAnimatedBones) {
    engine.Step();
    Mesh baked;
    renderer->BakeMesh(baked);
    for (std::size_t v = 0; v < skin.vertices.size(); ++v) ExpectNear(baked.vertices[v], skin.vertices[v]);

    character->GetComponent<Animator>()->SetTrigger("Go");
    engine.Step();
    renderer->BakeMesh(baked);
    // The hand hangs 0.6 below the shoulder (0.25, 1.6, 0); raised sideways it is 0.6 to the right.
    ExpectNear(baked.vertices[0], {0.85f, 1.6f, 0.0f});
    // The foot, a unit below the hip joint (-0.12, 1, 0), swings up in front of it; the vertex
    // on no bone stays.
    ExpectNear(baked.vertices[1], {-0.12f, 1.0f, 1.0f});
    ExpectNear(baked.vertices[2], {0.0f, 1.5f, 0.0f});
    // Normals turn with their bone: the arm's roll of 90 degrees about z leaves -z as it is;
    // the leg's swing about x turns -z to point down.
    ExpectNear(baked.normals[0], Vector3::Back);
    ExpectNear(baked.normals[1], Vector3::Down);
    ExpectNear(renderer->localBounds().Max(), {0.85f, 1.6f, 1.0f});
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(SkinnedBones, AClonedCharacterKeepsItsBindPosesAndFollowsItsOwnBones) {
    character->GetComponent<Animator>()->SetTrigger("Go");
    engine.Step();
    GameObject* clone = Instantiate(*character, Vector3{-3.0f, 0.0f, 0.0f}, Quaternion{});
    ASSERT_NE(clone, nullptr);
    auto* cloned = clone->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(cloned->bones().size(), 2u);
    EXPECT_TRUE(cloned->bones()[0] == clone->transform().Find("Body/ArmR"));
    Mesh baked;
    cloned->BakeMesh(baked);
    ExpectNear(baked.vertices[0], {0.85f, 1.6f, 0.0f});  // the raised arm, taken from the original's bind pose
    Find("Body/ArmR")->SetLocalEulerAngles({0, 0, 0});     // the original's arm does not move the clone's skin
    cloned->BakeMesh(baked);
    ExpectNear(baked.vertices[0], {0.85f, 1.6f, 0.0f});
    EXPECT_TRUE(clone->GetComponent<Animator>()->controller() == &controller);
    EXPECT_EQ(log.lines.size(), 0u) << log.lines.front().text;
}

TEST(SkinnedBonesFromFile, BonesWithoutBindPosesTakeThemWhenTheObjectWakes) {
    Engine engine(test::QuietOptions());
    std::string error;
    const auto tree = JsonTree::Parse(R"({"objects": [
        {"name": "Rig", "children": [{"name": "Bone", "position": [0, 2, 0]}],
         "components": [{"type": "SkinnedMeshRenderer",
                         "fields": {"mesh": "Cube", "bones": ["/Rig/Bone"], "boneIndices": [0, 0, 0, 0]}}]}]})",
                                      "scenes/Rig.json", error);
    ASSERT_TRUE(tree) << error;
    ASSERT_TRUE(SceneBuilder(engine).BuildScene(*engine.ActiveScene(), *tree));
    auto* renderer = engine.Find("/Rig")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    Mesh baked;
    renderer->BakeMesh(baked);
    const Mesh& cube = *renderer->sharedMesh();
    ExpectNear(baked.vertices[0], cube.vertices[0]);
    engine.Find("/Rig/Bone")->transform().SetLocalPosition({0, 3, 0});
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[0], cube.vertices[0] + Vector3{0, 1, 0});
    ExpectNear(baked.vertices[4], cube.vertices[4]);  // past the index list: no bone
}

}  // namespace
}  // namespace blush
