/*
 * Casts rays along a row of a sphere, a mesh quad and a box, and checks which collider is
 * reported, at what distance and with which details. The fixture builds an engine and the row
 * afresh for each test, and the tests then disable, relayer, reparent or destroy parts of it and
 * cast again. The static Physics calls take no engine, so the fixture's engine has to be alive
 * while they run. Expected distances follow from the row's z positions and a half-size of 0.5 for
 * sphere and box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// A 2 x 2 quad facing the ray line x = y = 0, centred on it.
std::unique_ptr<Mesh> Quad() {
    auto mesh = std::make_unique<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Both triangles share the diagonal from (-1, -1) to (1, 1), so a ray along x = y = 0 lands
    // exactly on their common edge. It must neither slip between them nor count as two hits.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Along +z from the origin: a sphere at z = 5 (front at 4.5), a mesh quad at z = 7 and a box at
// z = 10 (front at 9.5), each on its own layer.
class RayQueries : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the engine exists by the time layers are
    // named and objects created. The layer numbers 8, 9 and 0 correspond to the mask bits 1 << 8,
    // 1 << 9 and 1 used by the tests.
    RayQueries() {
        engine.Layers().SetName(8, "Blobs");
        engine.Layers().SetName(9, "Skin");
        sphere = Make<SphereCollider>("Sphere", 5.0f, 8);
        mesh = Make<MeshCollider>("Face", 7.0f, 9);
        mesh->SetSharedMesh(quad.get());
        box = Make<BoxCollider>("Box", 10.0f, 0);
    }

    template <class T>
    T* Make(const char* name, float z, int layer) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({0.0f, 0.0f, z});
        object->SetLayer(layer);
        return object->AddComponent<T>();
    }

    // The name of the nearest object hit along +z from the origin, or "none".
    std::string Nearest(float maxDistance = Mathf::kInfinity,
                        std::uint32_t mask = LayerMask::kDefaultRaycastLayers) {
        RaycastHit hit;
        // The hit is read only after a successful cast, because a miss leaves it as it was and
        // there would be no object to name.
        if (!Physics::Raycast(Vector3::Zero, Vector3::Forward, hit, maxDistance, mask))
            return "none";
        return hit.gameObject->Name();
    }

    // Declared before the engine so that it is destroyed after it: the mesh collider is handed a
    // plain pointer to this mesh.
    std::unique_ptr<Mesh> quad = Quad();
    Engine engine{test::QuietOptions()};
    // Plain pointers to components that live on the engine's objects. A test that destroys one
    // must not use its pointer once the frame has ended.
    SphereCollider* sphere = nullptr;
    MeshCollider* mesh = nullptr;
    BoxCollider* box = nullptr;
};

TEST_F(RayQueries, TheNearestHitWinsAmongBoxSphereAndMesh) {
    RaycastHit hit;
    // The direction is shortened to 0.01 while the expected distance stays 4.5, so distances are
    // in world units and not in multiples of the direction's length.
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero, Vector3::Forward * 0.01f, hit));
    EXPECT_TRUE(hit.collider == sphere);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    // A sphere has no triangles, so the index is -1.
    EXPECT_EQ(hit.triangleIndex, -1);
    sphere->SetEnabled(false);
    EXPECT_EQ(Nearest(), "Face");
    mesh->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3::Zero, Vector3::Forward}, hit));
    EXPECT_TRUE(hit.collider == box);
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    EXPECT_EQ(hit.normal, Vector3::Back);

    // Sphere and mesh are still disabled here, so looking back from z = 20 finds just the box.
    const std::vector<RaycastHit> all =
        Physics::RaycastAll(Vector3{0.0f, 0.0f, 20.0f}, Vector3::Back);
    ASSERT_EQ(all.size(), 1u);
    sphere->SetEnabled(true);
    mesh->SetEnabled(true);
    const std::vector<RaycastHit> three =
        Physics::RaycastAll(Vector3{0.0f, 0.0f, 20.0f}, Vector3::Back);
    ASSERT_EQ(three.size(), 3u);  // one hit per collider, nearest first
    EXPECT_TRUE(three[0].collider == box);
    // From z = 20 the rays meet the far sides of the row: the box's at 10.5 gives 9.5, the
    // sphere's at 5.5 gives 14.5. The quad between them is hit from this side too, so its winding
    // does not hide it.
    EXPECT_FLOAT_EQ(three[0].distance, 9.5f);
    EXPECT_TRUE(three[1].collider == mesh);
    EXPECT_TRUE(three[2].collider == sphere);
    EXPECT_FLOAT_EQ(three[2].distance, 14.5f);
}

TEST_F(RayQueries, LayerMasksAndMaximumDistanceChooseWhatIsHit) {
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        const char* expected;
    };
    const std::uint32_t blobs = 1u << 8, skin = 1u << 9, all = LayerMask::kEverything;
    // Bit n of the mask lets layer n through, and the distance then cuts off what is left. With
    // skin | 1 and a limit of 9, the quad at 7 is in reach and the box front at 9.5 is not; with 1
    // alone nothing remains.
    const Case cases[] = {
        {LayerMask::kDefaultRaycastLayers, Mathf::kInfinity, "Sphere"},
        {skin | 1u, Mathf::kInfinity, "Face"},
        {1u, Mathf::kInfinity, "Box"},
        {0u, Mathf::kInfinity, "none"},
        {all, 4.5f, "Sphere"},  // the limit itself is in reach
        {all, 4.49f, "none"},
        {skin | 1u, 9.0f, "Face"},
        {1u, 9.0f, "none"},
        {blobs | 1u, Mathf::kInfinity, "Sphere"},
    };
    for (const Case& c : cases) {
        // Nearest returns a std::string, so this compares text and not the addresses of the
        // literals.
        EXPECT_EQ(Nearest(c.maxDistance, c.mask), c.expected)
            << "mask " << c.mask << " within " << c.maxDistance;
    }
    // "Ignore Raycast" is left out by default, included when asked for.
    sphere->gameObject().SetLayer(LayerTable::kIgnoreRaycast);
    EXPECT_EQ(Nearest(), "Face");
    EXPECT_EQ(Nearest(Mathf::kInfinity, LayerMask::kEverything), "Sphere");
    // The name resolves to layer 9 because the fixture named it, which leaves the quad as the sole
    // candidate.
    EXPECT_EQ(Nearest(Mathf::kInfinity, LayerMask::GetMask({"Skin"}).value), "Face");
}

TEST_F(RayQueries, TriggersAreHitLikeAnyOtherCollider) {
    sphere->SetIsTrigger(true);
    EXPECT_EQ(Nearest(), "Sphere");
    EXPECT_EQ(Physics::RaycastAll(Vector3::Zero, Vector3::Forward).size(), 3u);
}

// Unusable directions, origins and limits must give a plain miss from both calls. The 1e-30
// direction at the end must still work: its square, 1e-60, is too small for a float, so a length
// worked out from float squares would come out as zero.
TEST_F(RayQueries, DegenerateRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = Mathf::kInfinity;
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
    };
    const Case cases[] = {
        {Vector3::Zero, Vector3::Zero, inf},         {Vector3::Zero, {0.0f, nan, 1.0f}, inf},
        {Vector3::Zero, {0.0f, 0.0f, inf}, inf},     {{nan, 0.0f, 0.0f}, Vector3::Forward, inf},
        {{0.0f, -inf, 0.0f}, Vector3::Forward, inf}, {Vector3::Zero, Vector3::Forward, nan},
        {Vector3::Zero, Vector3::Forward, -1.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // A marker value that shows whether a miss writes to the hit.
        hit.distance = 123.0f;
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.maxDistance));
        EXPECT_EQ(hit.distance, 123.0f);  // untouched
        EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.maxDistance).empty());
    }
    // A Ray keeps its origin as given.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{nan, 0.0f, 0.0f}, Vector3::Forward}, hit));
    // A tiny direction is still a direction.
    EXPECT_EQ(Physics::RaycastAll(Vector3::Zero, Vector3::Forward * 1e-30f).size(), 3u);
}

TEST_F(RayQueries, DisabledDeactivatedAndDestroyedCollidersAreSkipped) {
    sphere->SetEnabled(false);
    EXPECT_EQ(Nearest(), "Face");
    sphere->SetEnabled(true);
    sphere->gameObject().SetActive(false);
    EXPECT_EQ(Nearest(), "Face");
    sphere->gameObject().SetActive(true);
    EXPECT_EQ(Nearest(), "Sphere");

    // Under an inactive parent.
    GameObject* parent = GameObject::Create("Parent");
    // The quad's own object and collider stay switched on below, yet it must drop out and come
    // back with its parent.
    mesh->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    sphere->SetEnabled(false);
    EXPECT_EQ(Nearest(), "Box");
    parent->SetActive(true);
    EXPECT_EQ(Nearest(), "Face");

    // Destroyed: skipped at once, and gone after the frame.
    Destroy(&mesh->gameObject());
    EXPECT_EQ(Nearest(), "Box");
    // One collider is left in the count, the box: the quad's is marked destroyed and the sphere's
    // is disabled, and neither waits for the end of the frame.
    EXPECT_EQ(engine.Statics<PhysicsWorld>().ColliderCount(), 1);
    engine.Step();
    EXPECT_EQ(Nearest(), "Box");
    // Destroys the component alone, not the object that carries it.
    Destroy(box);
    engine.Step();
    EXPECT_EQ(Nearest(), "none");
    sphere->SetEnabled(true);
    EXPECT_EQ(Nearest(), "Sphere");
    EXPECT_EQ(engine.Statics<PhysicsWorld>().ColliderCount(), 1);
}

TEST_F(RayQueries, ARayStartingInsideABoxOrSphereDoesNotHitIt) {
    RaycastHit hit;
    // z = 5.2 lies inside the sphere, which spans 4.5 to 5.5, so the quad beyond it is the first
    // hit.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 5.2f}, Vector3::Forward, hit));
    EXPECT_TRUE(hit.collider == mesh);
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 10.0f}, Vector3::Back, hit));
    EXPECT_TRUE(hit.collider == mesh);
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    // From the surface inwards it is hit at distance 0.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 4.5f}, Vector3::Forward, hit));
    EXPECT_TRUE(hit.collider == sphere);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
}

TEST_F(RayQueries, HitsNameTheBodyOnTheColliderOrAnAncestor) {
    GameObject* holder = GameObject::Create("Holder");
    auto* body = holder->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // The box has no body of its own; under the holder it belongs to the holder's body.
    box->transform().SetParent(&holder->transform());
    sphere->SetEnabled(false);
    mesh->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero, Vector3::Forward, hit));
    EXPECT_TRUE(hit.rigidbody == body);
    EXPECT_TRUE(hit.gameObject == box->GetGameObject());
    EXPECT_TRUE(box->AttachedRigidbody() == body);
    // A disabled body is no longer named, though the box is still hit.
    body->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero, Vector3::Forward, hit));
    EXPECT_TRUE(hit.rigidbody == nullptr);
}

TEST_F(RayQueries, ASingleColliderCanBeCastAgainstWhateverItsLayer) {
    sphere->gameObject().SetLayer(LayerTable::kIgnoreRaycast);
    RaycastHit hit;
    // A cast against one collider takes no mask, so the layer that default casts skip does not
    // matter. The distance limit and the enabled flag still do.
    ASSERT_TRUE(box->Raycast(Ray{Vector3::Zero, Vector3::Forward}, hit, 100.0f));
    EXPECT_TRUE(hit.collider == box);
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    EXPECT_TRUE(sphere->Raycast(Ray{Vector3::Zero, Vector3::Forward}, hit, 100.0f));
    EXPECT_FALSE(box->Raycast(Ray{Vector3::Zero, Vector3::Forward}, hit, 9.0f));
    box->SetEnabled(false);
    EXPECT_FALSE(box->Raycast(Ray{Vector3::Zero, Vector3::Forward}, hit, 100.0f));
}

}  // namespace
}  // namespace blush
