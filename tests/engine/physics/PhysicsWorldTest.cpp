#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Records the trigger notifications its object receives as "Label>Enter(Other)" lines, with
// the frame they came in.
class TriggerLog : public Component, public TriggerListener {
public:
    TriggerLog(std::vector<std::string>& lines, std::string label)
        : _lines(lines), _label(std::move(label)) {}

    void OnTriggerEnter(Collider& other) override {
        Record("Enter", other);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Record("Exit", other); }

    std::function<void(Collider&)> onEnter;

private:
    void Record(const char* what, Collider& other) {
        _lines.push_back(std::to_string(Engine::Current().Clock().FrameCount()) + " " + _label +
                         ">" + what + "(" + other.Name() + ")");
    }

    std::vector<std::string>& _lines;
    std::string _label;
};

class Triggers : public ::testing::Test {
protected:
    // A static trigger box of size 2 at the origin, listened to.
    Triggers() {
        zone = GameObject::Create("Zone");
        zoneBox = zone->AddComponent<BoxCollider>();
        zoneBox->SetSize({2.0f, 2.0f, 2.0f});
        zoneBox->SetIsTrigger(true);
        zoneLog = zone->AddComponent<TriggerLog>(lines, "Zone");
    }

    // A listened ball of radius 0.5 with a weightless body, at `position`, moving at `velocity`.
    GameObject* Ball(const char* name, const Vector3& position,
                     const Vector3& velocity = Vector3::Zero) {
        GameObject* ball = GameObject::Create(name);
        ball->transform().SetPosition(position);
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        ball->AddComponent<TriggerLog>(lines, name);
        return ball;
    }

    std::vector<std::string> lines;
    Engine engine{test::QuietOptions()};
    GameObject* zone = nullptr;
    BoxCollider* zoneBox = nullptr;
    TriggerLog* zoneLog = nullptr;
};

TEST_F(Triggers, EnterFiresOnceWhenAnOverlapStartsAndExitOnceWhenItEnds) {
    // From x = -3 at 60 units per second: one unit a frame. Its front passes the near face
    // (x = -1) in frame 2 and its back leaves the far face in frame 5.
    Ball("Ball", {-3.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f});
    engine.RunFrames(8);
    const std::vector<std::string> expected{"2 Zone>Enter(Ball)", "2 Ball>Enter(Zone)",
                                            "5 Zone>Exit(Ball)", "5 Ball>Exit(Zone)"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine.Statics<PhysicsWorld>().ContactCount(), 0);
}

TEST_F(Triggers, APairNeedsABodyAndATrigger) {
    // Two static colliders overlapping: nothing, until one gets a body.
    GameObject* post = GameObject::Create("Post");
    post->AddComponent<SphereCollider>();
    engine.Step();
    EXPECT_TRUE(lines.empty());
    post->AddComponent<Rigidbody>()->SetIsKinematic(true);
    engine.Step();
    EXPECT_EQ(lines, std::vector<std::string>{"2 Zone>Enter(Post)"});

    // Two bodies whose colliders overlap but neither is a trigger: no report (and no response).
    lines.clear();
    Ball("A", {10.0f, 0.0f, 0.0f});
    Ball("B", {10.2f, 0.0f, 0.0f});
    engine.Step();
    EXPECT_TRUE(lines.empty());
}

TEST_F(Triggers, TwoTriggersMeetOnceAndABodysOwnCollidersNeverMeet) {
    GameObject* ball = Ball("Ball", {0.5f, 0.0f, 0.0f});
    ball->GetComponent<SphereCollider>()->SetIsTrigger(true);
    // A child trigger under the ball's body belongs to it: it meets the zone, never the ball.
    GameObject* halo = GameObject::Create("Halo");
    halo->transform().SetParent(&ball->transform(), false);
    auto* haloSphere = halo->AddComponent<SphereCollider>();
    haloSphere->SetIsTrigger(true);
    haloSphere->SetRadius(2.0f);
    engine.Step();
    // The halo's notification also reaches the listeners on its body's object.
    const std::vector<std::string> expected{"1 Zone>Enter(Ball)", "1 Ball>Enter(Zone)",
                                            "1 Zone>Enter(Halo)", "1 Ball>Enter(Zone)"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine.Statics<PhysicsWorld>().ContactCount(), 2);
}

TEST_F(Triggers, SwitchingOffEndsThePairAndSwitchingOnStartsItAgain) {
    GameObject* ball = Ball("Ball", {0.0f, 0.0f, 0.0f});
    engine.Step();
    lines.clear();
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    engine.Step();
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    engine.Step();
    zone->SetActive(false);
    engine.Step();
    zone->SetActive(true);
    engine.Step();
    // While the zone is inactive its own listener hears nothing.
    const std::vector<std::string> expected{
        "2 Zone>Exit(Ball)", "2 Ball>Exit(Zone)",  "3 Zone>Enter(Ball)", "3 Ball>Enter(Zone)",
        "4 Ball>Exit(Zone)", "5 Zone>Enter(Ball)", "5 Ball>Enter(Zone)"};
    EXPECT_EQ(lines, expected);
}

TEST_F(Triggers, DestroyingInsideAListenerOrWhileOverlappingIsSafe) {
    // The zone destroys whatever enters; the ball's own listener is not called for a destroyed
    // object, and no exit follows for a collider that no longer exists.
    zoneLog->onEnter = [](Collider& other) { Destroy(other.GetGameObject()); };
    Ball("Ball", {0.0f, 0.0f, 0.0f});
    Ball("Other", {0.0f, 0.5f, 0.0f});
    engine.RunFrames(3);
    const std::vector<std::string> expected{"1 Zone>Enter(Ball)", "1 Zone>Enter(Other)"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine.Statics<PhysicsWorld>().ContactCount(), 0);
    EXPECT_EQ(engine.Statics<PhysicsWorld>().ColliderCount(), 1);

    lines.clear();
    zoneLog->onEnter = nullptr;
    Ball("Late", {0.0f, 0.0f, 0.0f});
    engine.Step();
    Destroy(zone);
    engine.RunFrames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"4 Zone>Enter(Late)", "4 Late>Enter(Zone)"}));
}

TEST_F(Triggers, AMeshTriggerOverlapsByItsWorldBounds) {
    zoneBox->SetEnabled(false);
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.SetTriangles({0, 1, 2});
    GameObject* sheet = GameObject::Create("Sheet");
    sheet->transform().SetPosition({5.0f, 0.0f, 0.0f});
    sheet->transform().SetLocalScale({4.0f, 4.0f, 1.0f});
    auto* meshCollider = sheet->AddComponent<MeshCollider>();
    meshCollider->SetSharedMesh(&mesh);
    meshCollider->SetIsTrigger(true);
    sheet->AddComponent<TriggerLog>(lines, "Sheet");
    // Over the triangle's empty half, but inside its bounds (5..9 by 0..4).
    Ball("Ball", {8.5f, 3.5f, 0.3f});
    Ball("Far", {9.0f, 3.5f, 0.6f});
    engine.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Sheet>Enter(Ball)", "1 Ball>Enter(Sheet)"}));
    EXPECT_EQ(meshCollider->BuildCount(), 0);  // overlaps need no ray-cast hierarchy
}

}  // namespace
}  // namespace blush
