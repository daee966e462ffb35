#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraKeepOut.h"
#include "engine/vcam/KeepOutSpace.h"
#include "engine/vcam/KeepOutTweens.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/vcam/VcamTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

KeepOutCapsule Sphere(const Vector3& centre, float radius) {
    return {centre, centre, radius};
}

// Six spheres around the origin that leave it free but closed in.
std::vector<KeepOutCapsule> Cage() {
    std::vector<KeepOutCapsule> cage;
    for (const Vector3& axis : {Vector3::Right, Vector3::Left, Vector3::Up, Vector3::Down, Vector3::Forward, Vector3::Back})
        cage.push_back(Sphere(axis, 0.95f));
    return cage;
}

// The largest distance of the route from the straight line between its ends.
float Bow(const CameraRoute& route) {
    float bow = 0.0f;
    for (int piece = 0; piece <= 32; ++piece) {
        const Vector3 point = route.At(static_cast<float>(piece) / 32.0f);
        const Vector3 along = route.to - route.from;
        const float t = Vector3::Dot(point - route.from, along) / along.SqrMagnitude();
        bow = std::max(bow, (point - (route.from + along * t)).Magnitude());
    }
    return bow;
}

struct RouteCase {
    const char* name;
    std::vector<KeepOutCapsule> volumes;
    Vector3 from;
    Vector3 to;
    CameraRoute::Kind kind;
};

class CameraKeepOutRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(CameraKeepOutRoutes, GoStraightWhenClearRoundWhenBlockedAndCutWhenClosedIn) {
    const RouteCase& c = GetParam();
    const KeepOutSpace space(c.volumes);
    const CameraRoute route = space.Route(c.from, c.to);
    EXPECT_EQ(route.kind, c.kind);
    ExpectNear(route.At(0.0f), c.from);
    ExpectNear(route.At(1.0f), c.to);
    if (route.kind != CameraRoute::Kind::Cut) return;
    // A cut shows the destination at once.
    ExpectNear(route.At(0.01f), c.to);
}

TEST(CameraKeepOutRoute, ARouteRoundAVolumeClearsItCloselyAndEndsWhereTheDestinationHasMoved) {
    // A sphere of radius 1 on the line from (0, 0, -5) to (0, 0, 5).
    const KeepOutSpace space({Sphere({0.0f, 0.0f, 0.0f}, 1.0f)});
    const CameraRoute route = space.Route({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f});
    ASSERT_EQ(route.kind, CameraRoute::Kind::Around);
    EXPECT_GE(space.Clearance(route), 0.0f);
    for (int piece = 0; piece <= 100; ++piece) EXPECT_FALSE(space.Contains(route.At(piece / 100.0f)));
    // Round, not far away: the bow is a little more than the radius.
    EXPECT_GT(Bow(route), 1.0f);
    EXPECT_LT(Bow(route), 2.5f);
    ExpectNear(route.At(1.0f, {1.0f, 2.0f, 5.0f}), {1.0f, 2.0f, 5.0f});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraKeepOutRoutes,
    ::testing::Values(
        RouteCase{"NoVolumes", {}, {0, 0, -5}, {0, 0, 5}, CameraRoute::Kind::Straight},
        RouteCase{"VolumeBesideTheLine", {Sphere({2, 0, 0}, 1.0f)}, {0, 0, -5}, {0, 0, 5}, CameraRoute::Kind::Straight},
        RouteCase{"VolumeOnTheLine", {Sphere({0, 0, 0}, 1.0f)}, {0, 0, -5}, {0, 0, 5}, CameraRoute::Kind::Around},
        RouteCase{"CapsuleAcrossTheLine", {{{-3, 0, 0}, {3, 0, 0}, 0.5f}}, {0, 0, -5}, {0, 0, 5}, CameraRoute::Kind::Around},
        RouteCase{"StartInsideOne", {Sphere({0, 0, -5}, 1.0f)}, {0, 0, -5}, {0, 0, 5}, CameraRoute::Kind::Straight},
        RouteCase{"StartInsideOneAndAnotherOnTheLine", {Sphere({0, 0, -5}, 1.0f), Sphere({0, 0, 0}, 1.0f)}, {0, 0, -5}, {0, 0, 5},
                  CameraRoute::Kind::Around},
        RouteCase{"DestinationClosedIn", Cage(), {0, 0, -5}, {0, 0, 0}, CameraRoute::Kind::Cut}),
    [](const ::testing::TestParamInfo<RouteCase>& param) { return std::string(param.param.name); });

TEST(CameraKeepOutPush, APointInsideGoesToTheNearestPlaceOutsideEveryVolume) {
    const KeepOutSpace space({{{0, 0, 0}, {0, 2, 0}, 0.5f}, Sphere({0.8f, 1.0f, 0.0f}, 0.5f)});
    // Outside: left alone.
    ExpectNear(space.PushOut({2.0f, 1.0f, 0.0f}), {2.0f, 1.0f, 0.0f});
    // Inside the capsule only, off its axis: straight out sideways.
    const Vector3 out = space.PushOut({-0.2f, 1.5f, 0.0f});
    EXPECT_NEAR(out.x, -0.5f, 1e-3f);
    EXPECT_NEAR(out.y, 1.5f, 1e-6f);
    // Where the two overlap: out of both.
    const Vector3 both = space.PushOut({0.4f, 1.0f, 0.0f});
    EXPECT_FALSE(space.Contains(both));
    EXPECT_LT((both - Vector3{0.4f, 1.0f, 0.0f}).Magnitude(), 1.0f);
}

class CameraKeepOuts : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};

    static CameraKeepOut* MakeKeepOut(const Vector3& position, const Vector3& start, const Vector3& end, float radius) {
        GameObject* object = GameObject::Create("KeepOut");
        object->transform().SetPosition(position);
        CameraKeepOut* volume = object->AddComponent<CameraKeepOut>();
        volume->start = start;
        volume->end = end;
        volume->radius = radius;
        return volume;
    }
    Vector3 Shown() const { return Camera::Main()->transform().Position(); }
};

// A one-second linear blend from A (0, 0, -5) to B (0, 0, 5) past a sphere of radius 1 at the
// origin, or with the sphere in the way of nothing.
TEST_F(CameraKeepOuts, ABlendThroughAVolumeGoesRoundItAndEndsOnTheNewCamera) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "the sphere on the line" : "no sphere");
        Engine run{test::QuietOptions()};
        run.MakeCurrent();
        CameraBrain* brain = test::MakeMainCamera(1.0f, Ease::Linear);
        test::MakeVirtualCamera("A", {0, 0, -5});
        if (blocked) MakeKeepOut({0, 0, 0}, {}, {}, 1.0f);
        run.Step();
        test::MakeVirtualCamera("B", {0, 0, 5});
        float farthest = 0.0f;
        // The step that sees the change, then a second of steps.
        for (int frame = 0; frame <= 60; ++frame) {
            run.Step();
            const Vector3 shown = Camera::Main()->transform().Position();
            farthest = std::max(farthest, Vector3{shown.x, shown.y, 0.0f}.Magnitude());
            if (blocked) {
                EXPECT_GE(shown.Magnitude(), 1.0f - 1e-3f) << "frame " << frame;
            }
        }
        EXPECT_FALSE(brain->IsBlending());
        ExpectNear(Camera::Main()->transform().Position(), {0, 0, 5});
        if (blocked) {
            EXPECT_EQ(brain->BlendRoute().kind, CameraRoute::Kind::Around);
            EXPECT_GT(farthest, 1.0f);
        } else {
            EXPECT_EQ(brain->BlendRoute().kind, CameraRoute::Kind::Straight);
            EXPECT_LT(farthest, 1e-4f);
        }
    }
}

TEST_F(CameraKeepOuts, ABlendToACameraClosedInCuts) {
    CameraBrain* brain = test::MakeMainCamera(1.0f, Ease::Linear);
    test::MakeVirtualCamera("A", {0, 0, -5});
    for (const KeepOutCapsule& bar : Cage()) MakeKeepOut(bar.start, {}, {}, bar.radius);
    engine.Step();
    test::MakeVirtualCamera("B", {0, 0, 0});
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Shown(), {0, 0, 0});
}

TEST_F(CameraKeepOuts, AVolumeThatMovesOntoAStillCameraPushesTheShownCameraOutOnly) {
    test::MakeMainCamera();
    VirtualCamera* still = test::MakeVirtualCamera("Still", {0, 1, 0});
    CameraKeepOut* volume = MakeKeepOut({0, 1, 3}, {0, 0, 0}, {0, 0, 0}, 0.5f);
    engine.Step();
    ExpectNear(Shown(), {0, 1, 0});
    // The volume comes to 0.2 in front of the camera: the camera is shown 0.5 from its centre,
    // on the side it was, and the virtual camera itself stays where it is.
    volume->transform().SetPosition({0, 1, 0.2f});
    engine.Step();
    ExpectNear(Shown(), {0, 1, -0.3f}, 1e-3f);
    ExpectNear(still->transform().Position(), {0, 1, 0});
    // A disabled volume counts no more.
    volume->SetEnabled(false);
    engine.Step();
    ExpectNear(Shown(), {0, 1, 0});
}

// A half-second move of a child to its parent's origin, from 5 units in front of a sphere of
// radius 1 that lies 2.5 units out: round it when the sphere is live, straight otherwise.
TEST_F(CameraKeepOuts, AMoveAroundGoesRoundTheVolumesAndEndsOnItsEndValue) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "the sphere on the way" : "the sphere switched off");
        Engine run{test::QuietOptions()};
        run.MakeCurrent();
        GameObject* station = GameObject::Create("Station");
        station->transform().SetPosition({0, 0, 5});
        GameObject* mover = GameObject::Create("Mover");
        mover->transform().SetParent(&station->transform(), false);
        mover->transform().SetLocalPosition({0, 0, -5});
        CameraKeepOut* volume = MakeKeepOut({0, 0, 2.5f}, {}, {}, 1.0f);
        volume->SetEnabled(blocked);
        const Tween move = DOLocalMoveAround(mover->transform(), Vector3::Zero, 0.5f);
        float farthest = 0.0f;
        for (int frame = 0; frame < 31; ++frame) {
            run.Step();
            const Vector3 at = mover->transform().Position();
            farthest = std::max(farthest, Vector3{at.x, at.y, 0.0f}.Magnitude());
            if (blocked) {
                EXPECT_GE((at - Vector3{0, 0, 2.5f}).Magnitude(), 1.0f - 1e-3f) << "frame " << frame;
            }
        }
        EXPECT_FALSE(move.IsActive());
        ExpectNear(mover->transform().LocalPosition(), Vector3::Zero);
        if (blocked) {
            EXPECT_GT(farthest, 1.0f);
        } else {
            EXPECT_LT(farthest, 1e-5f);
        }
    }
}

TEST_F(CameraKeepOuts, AVolumeFollowsItsObject) {
    CameraKeepOut* volume = MakeKeepOut({1, 2, 3}, {0, 0, 0}, {0, 1, 0}, 0.25f);
    volume->transform().SetEulerAngles({0, 0, 90});
    const KeepOutCapsule world = volume->WorldVolume();
    ExpectNear(world.start, {1, 2, 3});
    // Turned 90 degrees about z, its local up points along world -x.
    ExpectNear(world.end, {0, 2, 3}, 1e-5f);
    EXPECT_FLOAT_EQ(world.radius, 0.25f);
}

}  // namespace
}  // namespace blush
