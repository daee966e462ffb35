#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/makeup/customer/ReMesh.h"
#include "tests/game/makeup/support/MakeupLevel.h"

namespace blush {
namespace {

constexpr int kWalkInFrames = 240;   // 4 s at the fixed step
constexpr int kReMeshFrames = 60;    // 1 s
constexpr int kWalkOutFrames = 300;  // 5 s

float Top(const Mesh& mesh) {
    float top = -1e9f;
    for (const Vector3& vertex : mesh.vertices) top = std::max(top, vertex.y);
    return top;
}

class Customer : public ::testing::Test {
protected:
    explicit Customer(const std::string& scene = test::kCustomer) : level(scene) {}

    Transform& Body() { return level.Object("/Customer")->transform(); }
    Animator& Anim() { return *level.Object("/Customer")->GetComponent<Animator>(); }
    std::string State() { return Anim().CurrentStateName(); }
    Vector3 Point(const char* path) { return level.Object(path)->transform().Position(); }
    std::int64_t Frame() { return level.engine().Clock().FrameCount(); }
    // Starts the level and runs until the customer sits and its colliders are rebuilt.
    void Seat() {
        level.StartLevel();
        level.Frames(kWalkInFrames + kReMeshFrames);
    }

    test::MakeupLevel level;
};

TEST_F(Customer, WaitsUntilTheLevelStartsThenWalksToTheSeatInFourSeconds) {
    test::RaiseLog makeUp(level.engine(), level.Hub().StartMakeUp);
    level.Frames(kWalkOutFrames);
    EXPECT_TRUE(makeUp.frames.empty());
    EXPECT_EQ(Body().Position(), (Vector3{0.0f, 0.0f, -6.0f}));
    EXPECT_EQ(State(), "standing");

    level.StartLevel();
    const std::int64_t start = Frame();
    level.Frames(1);
    EXPECT_EQ(State(), "walking");
    level.Frames(kWalkInFrames / 2 - 1);
    EXPECT_NEAR(Body().Position().z, -2.0f, 1e-3f);  // linear: halfway at 2 s
    level.Frames(kWalkInFrames / 2 - 1);
    EXPECT_TRUE(makeUp.frames.empty());

    level.Frames(1);
    EXPECT_EQ(makeUp.frames, std::vector<std::int64_t>{start + kWalkInFrames});
    EXPECT_EQ(Body().Position(), Point("/Seat"));
    EXPECT_LT(Quaternion::Angle(Body().Rotation(), level.Object("/Seat")->transform().Rotation()), 0.01f);
    level.Frames(1);
    EXPECT_EQ(State(), "seated");

    level.Frames(kWalkOutFrames);
    EXPECT_EQ(makeUp.frames.size(), 1u);
}

TEST_F(Customer, RebuildsTheColliderFromTheSeatedPoseOneSecondAfterSitting) {
    GameObject& face = *level.Object("/Customer/Face");
    MeshCollider& collider = *face.GetComponent<MeshCollider>();
    const Mesh* modelled = collider.SharedMesh().Get();
    ASSERT_NE(modelled, nullptr);

    level.StartLevel();
    level.Frames(kWalkInFrames + kReMeshFrames - 1);
    EXPECT_EQ(collider.SharedMesh().Get(), modelled);

    level.Frames(1);
    const Mesh* rebuilt = collider.SharedMesh().Get();
    ASSERT_NE(rebuilt, modelled);
    EXPECT_EQ(rebuilt, face.GetComponent<ReMesh>()->BakedMesh());
    Mesh seated;
    face.GetComponent<SkinnedMeshRenderer>()->BakeMesh(seated);
    ASSERT_EQ(rebuilt->vertices.size(), seated.vertices.size());
    for (std::size_t i = 0; i < seated.vertices.size(); ++i) EXPECT_EQ(rebuilt->vertices[i], seated.vertices[i]);
    EXPECT_LT(Top(seated), Top(*modelled) - 0.2f);  // the head sank with the hips
}

TEST_F(Customer, WalksOutThroughThreeWaypointsInFiveSecondsThenRaisesEndGameEnd) {
    Seat();
    const Quaternion seatedRotation = Body().Rotation();
    test::RaiseLog end(level.engine(), level.Hub().EndGameEnd);

    level.Hub().InvokeEndGameStart();
    const std::int64_t start = Frame();
    level.Frames(1);
    EXPECT_EQ(State(), "walking");
    level.Frames(29);
    EXPECT_EQ(Body().Position(), Point("/Exit/A"));
    level.Frames(30);
    EXPECT_EQ(Body().Position(), Point("/Exit/B"));
    level.Frames(kWalkOutFrames - 61);
    EXPECT_TRUE(end.frames.empty());
    EXPECT_EQ(Anim().GetFloat("Speed"), 1.0f);

    level.Frames(1);
    EXPECT_EQ(end.frames, std::vector<std::int64_t>{start + kWalkOutFrames});
    EXPECT_EQ(Body().Position(), Point("/Exit/C"));
    EXPECT_LT(Quaternion::Angle(Body().Rotation(), seatedRotation), 0.01f);
    EXPECT_EQ(Anim().GetFloat("Speed"), 0.0f);
    level.Frames(1);
    EXPECT_EQ(State(), "dancing");
}

TEST_F(Customer, AFailureWhileSeatedOnlyPlaysTheFailAnimation) {
    Seat();
    const Vector3 seat = Body().Position();
    test::RaiseLog end(level.engine(), level.Hub().EndGameEnd);
    level.Hub().InvokeFailGame();
    level.Frames(kWalkOutFrames);
    EXPECT_EQ(State(), "failing");
    EXPECT_EQ(Body().Position(), seat);
    EXPECT_TRUE(end.frames.empty());
}

std::string WithTwoWaypoints() {
    std::string scene = test::kCustomer;
    const std::string third = R"(, "/Exit/C")";
    scene.erase(scene.find(third), third.size());
    return scene;
}

class CustomerWithShortExit : public Customer {
protected:
    CustomerWithShortExit() : Customer(WithTwoWaypoints()) {}
};

TEST_F(CustomerWithShortExit, AMissingWaypointIsLoggedAndTheWalkOutStillEndsAfterFiveSeconds) {
    Seat();
    test::LogCapture log(level.engine());
    test::RaiseLog end(level.engine(), level.Hub().EndGameEnd);
    level.Hub().InvokeEndGameStart();
    EXPECT_TRUE(log.Contains(LogType::Error, "the exit path lacks 1 of its 3 waypoints"));
    level.Frames(kWalkOutFrames - 1);
    EXPECT_TRUE(end.frames.empty());
    level.Frames(1);
    EXPECT_EQ(end.frames.size(), 1u);
    EXPECT_EQ(Body().Position(), Point("/Exit/B"));
}

}  // namespace
}  // namespace blush
