/*
 * Checks how a sphere collider turns its local centre and radius into world space, and how rays
 * meet the result. Make places an object with a position, rotation and scale and gives it a
 * sphere; the tests then read the world values or cast rays through Physics. Neither step names an
 * engine, so both depend on the fixture's engine being alive.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SphereColliders : public ::testing::Test {
protected:
    SphereCollider* Make(const Vector3& position, const Vector3& degrees, const Vector3& scale,
                         const Vector3& center, float radius) {
        GameObject* object = GameObject::Create("Ball");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(degrees);
        object->transform().SetLocalScale(scale);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetCenter(center);
        sphere->SetRadius(radius);
        return sphere;
    }

    Engine engine{test::QuietOptions()};
};

TEST_F(SphereColliders, TheCentreFollowsTheTransformAndTheRadiusTheLargestScale) {
    // The local centre (0, 0, 1), scaled by 0.5 and turned 90 degrees about y, lies at +0.5 x.
    SphereCollider* sphere = Make({0, 0, 10}, {0, 90, 0}, {2, 3, 0.5f}, {0, 0, 1}, 0.5f);
    ExpectNear(sphere->WorldCenter(), {0.5f, 0, 10});
    // The scales are 2, 3 and 0.5, and the largest gives 0.5 * 3 = 1.5. The sphere stays round
    // however uneven the scale.
    EXPECT_FLOAT_EQ(sphere->WorldRadius(), 1.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 0}, Vector3::Forward, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ExpectNear(hit.normal, Vector3::Back);
    // Off the axis the normal leans out: at height 1.5 * 0.6 = 0.9 it is (0, 0.6, -0.8).
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.9f, 0}, Vector3::Forward, hit));
    // At height 0.9 the half-chord is sqrt(1.5 * 1.5 - 0.9 * 0.9) = 1.2, so the ray enters 1.2
    // before the centre.
    EXPECT_NEAR(hit.distance, 10.0f - 1.2f, 1e-4f);
    ExpectNear(hit.normal, {0, 0.6f, -0.8f});
    // Extents are half sizes, so each equals the world radius.
    ExpectNear(sphere->GetBounds().extents, {1.5f, 1.5f, 1.5f});
}

TEST_F(SphereColliders, RaysFromInsideOrPointingAwayMiss) {
    Make({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1.0f);
    struct Case {
        Vector3 origin;
        Vector3 direction;
        bool hits;
    };
    // With radius 1, a ray at height 1.01 just clears the sphere and one at 0.99 just hits.
    // Looking back from z = -3 leaves it behind the ray.
    const Case cases[] = {
        {{0, 0, -3}, Vector3::Forward, true},      {{0, 0, -3}, Vector3::Back, false},
        {{0, 0, 0.5f}, Vector3::Forward, false},  // inside
        {{0, 1.01f, -3}, Vector3::Forward, false}, {{0, 0.99f, -3}, Vector3::Forward, true},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, hit), c.hits)
            << c.origin.y << " " << c.origin.z;
    }
}

}  // namespace
}  // namespace blush
