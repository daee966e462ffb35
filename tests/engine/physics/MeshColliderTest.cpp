/*
 * Casts rays through the physics world at mesh colliders and checks what the hit reports in world
 * space. Meshes are placed through the fixture, which puts a collider on an object with a given
 * position, rotation and scale. Results are compared with hand-worked values on a two-triangle
 * quad and with a loop over every transformed triangle of a bumpy sphere. The rebuild test depends
 * on the order of its steps: the collider keeps the shape it last built until the mesh is marked
 * as changed or set again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/TestMeshes.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// The tolerance can be widened by the caller, as is done for hit points computed from long rays.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// A unit quad in the z = 0 plane, its two triangles in two sub-meshes, with distinct uv sets.
std::unique_ptr<Mesh> Quad() {
    auto mesh = std::make_unique<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The second set is 0.5 + 0.5 * uv, so (0.25, 0.5) becomes (0.625, 0.75) and a mix-up of the
    // two sets shows.
    mesh->uv2 = {{0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    // Both triangles share the diagonal from corner 0 to corner 2. Triangle numbers run on across
    // sub-meshes, so this one is number 1.
    mesh->SetTriangles({0, 2, 3}, 1);
    return mesh;
}

class MeshColliders : public ::testing::Test {
protected:
    MeshCollider* Place(const Mesh& mesh, const Vector3& position = Vector3::Zero,
                        const Vector3& degrees = Vector3::Zero,
                        const Vector3& scale = Vector3::One) {
        GameObject* object = GameObject::Create("Surface");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(degrees);
        object->transform().SetLocalScale(scale);
        auto* collider = object->AddComponent<MeshCollider>();
        // The collider takes a pointer to a mesh that is not const, hence the cast. The calling
        // test keeps ownership and decides when the mesh goes away.
        collider->SetSharedMesh(const_cast<Mesh*>(&mesh));
        return collider;
    }

    Engine engine{test::QuietOptions()};
};

TEST_F(MeshColliders, HitsReportTheTrianglePointWeightsAndBothTextureCoordinates) {
    const auto quad = Quad();
    // Moved only along z, so a hit's world x and y are also its local ones and equal its first
    // texture coordinates.
    MeshCollider* collider = Place(*quad, {0.0f, 0.0f, 5.0f});
    struct Case {
        Vector3 origin;
        Vector3 direction;
        int triangle;
        Vector3 point;
        Vector3 normal;
        Vector2 uv;
        Vector2 uv2;
    };
    const Case cases[] = {
        // Upper-left half: triangle 0 of sub-mesh 0, hit from the front.
        {{0.25f, 0.5f, 0.0f},
         Vector3::Forward,
         0,
         {0.25f, 0.5f, 5.0f},
         Vector3::Back,
         {0.25f, 0.5f},
         {0.625f, 0.75f}},
        // Lower-right half: the first triangle of sub-mesh 1 is triangle 1 overall; hit from
        // behind,
        // so the normal faces the other way.
        {{0.75f, 0.25f, 9.0f},
         Vector3::Back * 3.0f,
         1,
         {0.75f, 0.25f, 5.0f},
         Vector3::Forward,
         {0.75f, 0.25f},
         {0.875f, 0.625f}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        // From z = 0 the quad at z = 5 is 5 away, from z = 9 it is 4. The second direction has
        // length 3, yet the distance is still 4: physics casts measure in world units, not in
        // direction lengths.
        EXPECT_NEAR(hit.distance, 4.0f + (c.triangle == 1 ? 0.0f : 1.0f), 1e-5f);
        ExpectNear(hit.textureCoord, c.uv);
        ExpectNear(hit.textureCoord2, c.uv2);
        const Vector3 w = hit.barycentricCoordinate;
        // The three weights have to sum to 1, or values blended with them would be scaled.
        EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-6f);
        EXPECT_TRUE(hit.collider == collider);
        EXPECT_TRUE(hit.gameObject == collider->GetGameObject());
        // The object was given a collider but no rigidbody.
        EXPECT_TRUE(hit.rigidbody == nullptr);
    }
    // Weights are per corner: (0.25, 0.5) in triangle (0,0), (0,1), (1,1) is 0.5, 0.25, 0.25.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.25f, 0.5f, 0.0f}, Vector3::Forward, hit));
    ExpectNear(hit.barycentricCoordinate, {0.5f, 0.25f, 0.25f});
}

// The reference moves every vertex into the world and tests all triangles there. Uneven scale
// together with rotation makes errors show in distances and normals that a plain move would hide.
TEST_F(MeshColliders, AgreeWithTestingEveryWorldTriangleUnderRotationAndScale) {
    const auto mesh = test::BumpySphere(40, 48, 1.0f, 0.15f, 11);
    MeshCollider* collider =
        Place(*mesh, {2.0f, -1.0f, 4.0f}, {20.0f, 35.0f, -10.0f}, {1.5f, 0.8f, 1.2f});
    const Transform& placement = collider->transform();
    const std::vector<std::uint32_t> indices = mesh->AllTriangles();
    std::vector<Vector3> world;
    for (const Vector3& v : mesh->vertices)
        world.push_back(placement.TransformPoint(v));

    Random random(5);
    int hits = 0;
    // The three kinds of ray take turns, 500 of each.
    for (int i = 0; i < 1500; ++i) {
        // Chosen in the mesh's space: from outside at a point well inside (a clear hit), from
        // inside in any direction (the inner surface), or from outside heading away (a clear miss).
        Vector3 localOrigin, localDirection;
        switch (i % 3) {
            case 0:
                localOrigin = random.OnUnitSphere() * 3.0f;
                // Starts 3 from the centre and aims at a point within 0.6 of it.
                localDirection = random.InsideUnitSphere() * 0.6f - localOrigin;
                break;
            case 1:
                localOrigin = random.InsideUnitSphere() * 0.5f;
                localDirection = random.OnUnitSphere();
                break;
            default:
                localOrigin = random.OnUnitSphere() * 3.0f;
                // The offset is at most 2 against an outward part of 3, so the ray always moves
                // away from the centre.
                localDirection = localOrigin + random.InsideUnitSphere() * 2.0f;
                break;
        }
        const Vector3 origin = placement.TransformPoint(localOrigin);
        // Scale changes the vector's length. With a unit direction the reference's distance,
        // counted in direction lengths, is a world distance and can be compared with the
        // collider's.
        const Vector3 direction = placement.TransformVector(localDirection).Normalized();
        const test::BruteForceHit expected = test::BruteForce(world, indices, origin, direction);
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, direction, hit);
        ASSERT_EQ(found, expected.hit) << "ray " << i;
        if (!found)
            continue;
        ++hits;
        EXPECT_NEAR(hit.distance, expected.distance, 1e-4f) << "ray " << i;
        // Near a shared edge either neighbour may win, at the same distance.
        if (hit.triangleIndex != expected.triangle) {
            EXPECT_TRUE(
                test::ShareCorner(mesh->vertices, indices, hit.triangleIndex, expected.triangle))
                << "ray " << i;
        }
        ExpectNear(hit.point, origin + direction * expected.distance, 1e-3f);
        // The normal has to face the ray's origin, also for rays that start inside and meet the
        // inner surface.
        EXPECT_LE(Vector3::Dot(hit.normal, direction), 0.0f);
        // Uneven scale would leave a transformed normal longer or shorter than 1 without
        // normalizing.
        EXPECT_NEAR(hit.normal.Magnitude(), 1.0f, 1e-5f);
    }
    // The 500 rays from outside and the 500 from inside all hit, and the 500 that head away all
    // miss.
    EXPECT_EQ(hits, 1000);
}

TEST_F(MeshColliders, RebuildOnlyForANewMeshVersionOrWhenTheMeshIsSetAgain) {
    auto quad = Quad();
    MeshCollider* collider = Place(*quad);
    RaycastHit hit;
    // Starting at z = -5, a quad at height z is met at distance z + 5, so each distance below
    // tells which shape was hit: 7 for z = 2, 8 for z = 3, 4 for z = -1.
    const Vector3 origin{0.25f, 0.5f, -5.0f};
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward, hit));
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward, hit));
    EXPECT_EQ(collider->BuildCount(), 1);  // once per mesh version, not per cast

    for (Vector3& v : quad->vertices)
        v.z = 2.0f;
    // Writing to the vertices does not tell the collider anything; this call is what makes the
    // next cast rebuild.
    quad->MarkChanged();
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward, hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.0f);
    EXPECT_EQ(collider->BuildCount(), 2);

    // Edited without MarkChanged (as a baked skinned mesh is): the old shape stays until the mesh
    // is set again.
    for (Vector3& v : quad->vertices)
        v.z = 3.0f;
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward, hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.0f);
    // The pointer is the same as before, so setting the mesh has to force a rebuild even without a
    // new version.
    collider->SetSharedMesh(quad.get());
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward, hit));
    EXPECT_FLOAT_EQ(hit.distance, 8.0f);

    // Another mesh, then none, then a destroyed mesh: nothing stale is hit.
    auto other = Quad();
    for (Vector3& v : other->vertices)
        v.z = -1.0f;
    collider->SetSharedMesh(other.get());
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward, hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    collider->SetSharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::Forward, hit));
    collider->SetSharedMesh(other.get());
    // The collider still refers to this mesh when it is destroyed; the next cast has to miss
    // rather than hit the shape built from it.
    other.reset();
    EXPECT_FALSE(Physics::Raycast(origin, Vector3::Forward, hit));
}

TEST_F(MeshColliders, MissingTextureSetsReadAsZeroAndBoundsFollowThePlacement) {
    auto quad = Quad();
    quad->uv2.clear();
    MeshCollider* collider =
        Place(*quad, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 1.0f});
    RaycastHit hit;
    // Undoing the placement gives (2 - 1) / 2 = 0.5 and 1.5 / 3 = 0.5, the middle of the quad.
    // That lies on the shared diagonal, where both triangles give the same texture coordinates.
    ASSERT_TRUE(Physics::Raycast({2.0f, 1.5f, -1.0f}, Vector3::Forward, hit));
    ExpectNear(hit.textureCoord, {0.5f, 0.5f});
    ExpectNear(hit.textureCoord2, {0.0f, 0.0f});
    const Bounds bounds = collider->GetBounds();
    ExpectNear(bounds.Min(), {1.0f, 0.0f, 0.0f});
    // The far corner is 1 + 1 * 2 = 3 in x and 1 * 3 = 3 in y; the bounds of a flat quad have no
    // depth.
    ExpectNear(bounds.Max(), {3.0f, 3.0f, 0.0f});
}

}  // namespace
}  // namespace blush
