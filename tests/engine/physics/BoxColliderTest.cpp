#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct Placement {
    Vector3 position;
    Vector3 degrees;
    Vector3 scale;
};

struct BoxCase {
    const char* label;
    Placement placement;
    Vector3 center;
    Vector3 size;
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
    Vector3 normal;

    friend void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.label; }
};

class BoxColliders : public ::testing::TestWithParam<BoxCase> {
protected:
    Engine engine{test::QuietOptions()};
};

TEST_P(BoxColliders, RaysMeetTheBoxAsItsObjectPlacesIt) {
    const BoxCase& c = GetParam();
    GameObject* object = GameObject::Create("Box");
    object->transform().SetPosition(c.placement.position);
    object->transform().SetEulerAngles(c.placement.degrees);
    object->transform().SetLocalScale(c.placement.scale);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetCenter(c.center);
    box->SetSize(c.size);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit), c.hits);
    if (!c.hits)
        return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.point, c.origin + c.direction.Normalized() * c.distance);
    ExpectNear(hit.normal, c.normal);
}

const float kHalfDiagonal = 0.70710678f;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Placements, BoxColliders,
    ::testing::Values(
        //      label        placement: position, degrees, scale   centre        size       origin         direction   hits distance normal
        BoxCase{"Plain",        {{0, 0, 5}, {0, 0, 0}, {1, 1, 1}}, {0, 0, 0},    {1, 1, 1}, {0, 0, 0},     {0, 0, 1},  true, 4.5f, {0, 0, -1}},
        // Scale stretches the box: 4 deep along z, so its near face is 2 in front of the centre.
        BoxCase{"Scaled",       {{0, 0, 5}, {0, 0, 0}, {1, 1, 4}}, {0, 0, 0},    {1, 1, 1}, {0, 0, 0},     {0, 0, 1},  true, 3.0f, {0, 0, -1}},
        // The centre is in local units, so it scales too: 0.5 * 4 = 2 further.
        BoxCase{"ScaledCentre", {{0, 0, 5}, {0, 0, 0}, {1, 1, 4}}, {0, 0, 0.5f}, {1, 1, 1}, {0, 0, 0},     {0, 0, 1},  true, 5.0f, {0, 0, -1}},
        // Turned 45 degrees about y, an edge faces the ray: left of it the ray meets the local -z
        // face, right of it the local +x face.
        BoxCase{"RotatedLeftFace",  {{0, 0, 5}, {0, 45, 0}, {1, 1, 1}}, {0, 0, 0}, {1, 1, 1}, {-0.2f, 0, 0}, {0, 0, 1}, true,
                5.0f - kHalfDiagonal + 0.2f, {-kHalfDiagonal, 0, -kHalfDiagonal}},
        BoxCase{"RotatedRightFace", {{0, 0, 5}, {0, 45, 0}, {1, 1, 1}}, {0, 0, 0}, {1, 1, 1}, {0.45f, 0, 0}, {0, 0, 1}, true,
                5.0f - kHalfDiagonal + 0.45f, {kHalfDiagonal, 0, -kHalfDiagonal}},
        BoxCase{"Beside",       {{0, 0, 5}, {0, 45, 0}, {1, 1, 1}}, {0, 0, 0},   {1, 1, 1}, {0.75f, 0, 0}, {0, 0, 1},  false, 0, {}},
        // Stretched along local y, then turned 90 degrees about z: the long axis lies along the
        // ray (x), so the near face is 1 before the centre.
        BoxCase{"RotatedScaledSide", {{3, 0, 0}, {0, 0, 90}, {1, 2, 1}}, {0, 0, 0}, {1, 1, 1}, {-5, 0, 0}, {3, 0, 0}, true, 7.0f, {-1, 0, 0}},
        BoxCase{"Behind",       {{0, 0, -5}, {0, 0, 0}, {1, 1, 1}}, {0, 0, 0},   {1, 1, 1}, {0, 0, 0},     {0, 0, 1},  false, 0, {}},
        BoxCase{"FromInside",   {{0, 0, 0}, {0, 0, 0}, {3, 3, 3}},  {0, 0, 0},   {1, 1, 1}, {0.2f, 0, 0},  {0, 1, 0},  false, 0, {}},
        // A zero scale leaves no volume to hit.
        BoxCase{"Flattened",    {{0, 0, 5}, {0, 0, 0}, {1, 1, 0}},  {0, 0, 0},   {1, 1, 1}, {0, 0, 0},     {0, 0, 1},  false, 0, {}}),
    [](const ::testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.label); });
// clang-format on

TEST(BoxColliderBounds, TheWorldBoundsHoldTheTurnedAndScaledBox) {
    Engine engine{test::QuietOptions()};
    GameObject* object = GameObject::Create("Box");
    object->transform().SetPosition({1, 2, 3});
    object->transform().SetEulerAngles({0, 0, 90});
    object->transform().SetLocalScale({2, 1, 1});
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({1, 3, 1});
    const Bounds bounds = box->GetBounds();
    // x (2 long) turns onto y, y (3 long) onto x.
    ExpectNear(bounds.center, {1, 2, 3});
    ExpectNear(bounds.extents, {1.5f, 1.0f, 0.5f});
}

}  // namespace
}  // namespace blush
