/*
 * Loads a scene from JSON and checks that its physics components arrive with their fields set and
 * answer ray casts. The fixture writes the project and scene files, starts an engine on that
 * folder, then registers the component types and a mesh loader. This has to be done before a test
 * calls LoadScene, because the scene refers to component types and the mesh by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/AssetFolder.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Bad holds a mass of 0 and a negative drag on purpose, to exercise the replacement of unusable
// values.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Zone", "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]}}]},
  {"name": "Ball", "position": [0, 5, 0], "components": [
    {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.5, 0]}},
    {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "useGravity": false, "isKinematic": true}}]},
  {"name": "Bad", "components": [{"type": "Rigidbody", "fields": {"mass": 0, "drag": -2}}]},
  {"name": "Face", "position": [0, 0, 10], "components": [
    {"type": "MeshCollider", "fields": {"sharedMesh": "Quad"}}]}
]})";

class PhysicsTypes : public ::testing::Test {
protected:
    PhysicsTypes() {
        assets.Write("ProjectSettings.json", R"({"scenes": ["Room"]})");
        assets.Write("scenes/Room.json", kScene);
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        engine = std::make_unique<Engine>(options);
        RegisterPhysicsTypes(engine->Types());
        // Ignores the requested name and builds the same quad each time, so the scene's mesh needs
        // no file of its own.
        engine->Loaded().RegisterLoader(typeid(Mesh), [](std::string_view) {
            auto mesh = std::make_unique<Mesh>();
            mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
            mesh->SetTriangles({0, 1, 2, 0, 2, 3});
            return mesh;
        });
    }

    // Declared before the engine, so the folder outlives the engine that reads from it.
    test::AssetFolder assets;
    std::unique_ptr<Engine> engine;
};

TEST_F(PhysicsTypes, SceneFilesNameThePhysicsComponentsAndSetTheirFields) {
    for (const char* name : {"BoxCollider", "SphereCollider", "MeshCollider", "Rigidbody"}) {
        EXPECT_NE(engine->Types().FindComponent(name), nullptr) << name;
    }
    // Capturing has to start before the load, since the warnings counted below are raised during
    // it.
    test::LogCapture log(*engine);
    ASSERT_TRUE(engine->Scenes().LoadScene("Room"));

    auto* zone = engine->Find("Zone")->GetComponent<BoxCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsTrigger());
    EXPECT_EQ(zone->Center(), (Vector3{0, 1, 0}));
    EXPECT_EQ(zone->Size(), (Vector3{4, 2, 4}));
    auto* sphere = engine->Find("Ball")->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.25f);
    auto* body = engine->Find("Ball")->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    // Values a body cannot use are replaced, with a warning naming the object.
    auto* bad = engine->Find("Bad")->GetComponent<Rigidbody>();
    ASSERT_NE(bad, nullptr);
    EXPECT_FLOAT_EQ(bad->Mass(), 1.0f);
    EXPECT_FLOAT_EQ(bad->Drag(), 0.0f);
    // One for the mass and one for the drag, and none from the other objects.
    EXPECT_EQ(log.Count(LogType::Warning), 2);

    // The loaded colliders take part: the mesh is hit, the ball's sphere sits 5.5 up.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, -0.5f, 0.0f}, Vector3::Forward, hit));
    EXPECT_EQ(hit.gameObject->Name(), "Face");
    // The quad is split along x = y. At x = 0.5, y = -0.5 the ray falls on the side of vertices 0,
    // 2 and 3, the second triangle. It also passes below the zone's box, whose bottom is at y = 0.
    EXPECT_EQ(hit.triangleIndex, 1);
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::Down, hit));
    EXPECT_EQ(hit.gameObject->Name(), "Ball");
    // The sphere's top is at 5.5 + 0.25 = 5.75, and 10 - 5.75 = 4.25.
    EXPECT_FLOAT_EQ(hit.distance, 4.25f);
}

}  // namespace
}  // namespace blush
