/*
 * Checks a mixed set of helpers: text for money, percentages and months, colour and number
 * mapping, points laid out in rings and lines, ballistic launches, and conversions between screen,
 * canvas and world. The first tests are plain calculations without an engine, run from tables or
 * worked coordinates. The later ones use a fixture whose engine supplies cameras, bodies,
 * colliders and input. Rounded geometry goes through ExpectNear and ExpectPoints. Helpers called
 * without a camera look for the main one, so tests that rely on this create it first.
 */
#include "framework/util/UsefulFunctions.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/TextForm.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Compares each coordinate by itself, so the distance between the points may be slightly more than
// the tolerance. Both vectors are printed because one differing coordinate says little alone.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << ToText(actual) << " vs " << ToText(expected);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << ToText(actual) << " vs " << ToText(expected);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << ToText(actual) << " vs " << ToText(expected);
}

void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    // Leaves this helper before the loop could read past the shorter list; the calling test goes
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(actual[i], expected[i]);
    }
}

// (0, 1, 0) turned about z by `degrees` (towards -x for positive angles), scaled.
Vector3 Spoke(float degrees, float distance) {
    // The minus sign on the sine gives the turn its sense: 90 degrees leads to (-1, 0, 0), and 180
    // to (0, -1, 0).
    const float radians = degrees * Mathf::kDeg2Rad;
    return Vector3{-std::sin(radians), std::cos(radians), 0.0f} * distance;
}

TEST(UsefulFunctions, FormatMoneyScalesToTheLargestSuffixBelowTheAmount) {
    struct Case {
        double money;
        const char* text;
    };
    // The limits are inclusive: 1000 is already "1K", while 999999 stays in thousands and isn't
    // rounded up to "1M". B is the largest suffix, so 1e21 becomes 1e12 billions, written out in
    // full, and 1e25 becomes 1e16, which no longer fits 15 digits and takes the exponent form.
    const Case cases[] = {
        {0.0, "0"},
        {999.0, "999"},
        {0.5, "0.5"},
        {-5000.0, "-5000"},  // negative amounts are below 1000
        {1000.0, "1K"},
        {1500.0, "1.5K"},
        {1234.0, "1.234K"},
        {999999.0, "999.999K"},
        {1000000.0 / 3.0,
         "333.333333333333K"},  // 15 significant digits, not the shortest exact form
        {2500000.0, "2.5M"},
        {999999999.0, "999.999999M"},
        {3000000000.0, "3B"},
        {1e21, "1000000000000B"},
        {1e25, "1E+16B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsefulFunctions::FormatMoney(c.money), c.text) << c.money;
    }
}

TEST(UsefulFunctions, PercentStringRoundsHalvesToEven) {
    struct Case {
        float f;
        bool includeSign;
        const char* text;
    };
    // Eighths are exact in binary, so these are true ties: 12.5 goes down to 12, 37.5 up to 38 and
    // 62.5 down to 62. The sign of the number makes no difference, as -12.5 gives -12.
    const Case cases[] = {
        {0.125f, true, "12%"}, {0.375f, true, "38%"},  {0.625f, true, "62%"},
        {0.5f, false, "50"},   {1.0f, true, "100%"},   {-0.125f, true, "-12%"},
        {0.0f, false, "0"},    {1.234f, true, "123%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsefulFunctions::GetPercentString(c.f, c.includeSign), c.text) << c.f;
    }
}

TEST(UsefulFunctions, MonthNamesAreOffByOneWithJanuaryForEverythingElse) {
    struct Case {
        int month;
        const char* name;
        const char* shortName;
    };
    // Months count from 0, so 11 is December. A number outside 0 to 11 gives January and is not an
    // error.
    const Case cases[] = {
        {1, "February", "Feb"},  {2, "March", "Mar"},     {8, "September", "Sep"},
        {11, "December", "Dec"}, {0, "January", "Jan"},   {12, "January", "Jan"},
        {-3, "January", "Jan"},  {100, "January", "Jan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsefulFunctions::GetMonthName(c.month), c.name) << c.month;
        EXPECT_EQ(UsefulFunctions::GetMonthNameShort(c.month), c.shortName) << c.month;
    }
}

TEST(UsefulFunctions, RedGreenColorGoesThroughYellow) {
    struct Case {
        float value;
        Color color;
    };
    // Green rises over the first half while red stays full, then red falls while green stays full.
    // At 0.75 red is 2 * (1 - 0.75) = 0.5.
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {0.25f, {1.0f, 0.5f, 0.0f, 1.0f}},
        {0.5f, {1.0f, 1.0f, 0.0f, 1.0f}}, {0.75f, {0.5f, 1.0f, 0.0f, 1.0f}},
        {1.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsefulFunctions::GetRedGreenColor(c.value), c.color) << c.value;
    }
}

TEST(UsefulFunctions, ScalarHelpers) {
    EXPECT_FLOAT_EQ(UsefulFunctions::Map(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(UsefulFunctions::Map(15.0f, 0.0f, 10.0f, 100.0f, 200.0f),
                    250.0f);  // not clamped
    // The target range may run downwards: 2 is halfway from 0 to 4, and halfway from 1 to -1 is 0.
    EXPECT_FLOAT_EQ(UsefulFunctions::Map(2.0f, 0.0f, 4.0f, 1.0f, -1.0f), 0.0f);
    // Both ends are excluded, so exactly 0 and exactly 1 are refused along with values outside.
    for (const float a : {0.0f, 1.0f, -0.1f, 1.1f})
        EXPECT_FALSE(UsefulFunctions::Is01(a)) << a;
    for (const float a : {0.001f, 0.5f, 0.999f})
        EXPECT_TRUE(UsefulFunctions::Is01(a)) << a;
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, which gives x = 1 + 1, y = 2 and z =
    // 0.5. The middle point bends the curve but isn't on it.
    ExpectNear(UsefulFunctions::GetQuadraticCurvePoint(0.5f, {0, 0, 0}, {2, 4, 0}, {4, 0, 2}),
               {2.0f, 2.0f, 0.5f});
    ExpectNear(UsefulFunctions::GetQuadraticCurvePoint(1.0f, {0, 0, 0}, {2, 4, 0}, {4, 0, 2}),
               {4.0f, 0.0f, 2.0f});
    // Angles are in degrees, counted from +x towards +y, unlike the default ring layout, which
    // starts at +y.
    ExpectNear(UsefulFunctions::GetVectorFromAngle(90), {0.0f, 1.0f, 0.0f});
    ExpectNear(UsefulFunctions::GetVectorFromAngle(180.0f), {-1.0f, 0.0f, 0.0f});
    ExpectNear(UsefulFunctions::GetVectorFromAngle(-45.0f),
               {std::sqrt(0.5f), -std::sqrt(0.5f), 0.0f});
}

TEST(UsefulFunctions, RingLayoutStepsByWholeDegrees) {
    const Vector3 centre{1.0f, 2.0f, 3.0f};
    // 360 / 7 is 51 in whole degrees, so the gap from the last point back to the first is 54.
    std::vector<Vector3> expected;
    for (int i = 0; i < 7; ++i)
        expected.push_back(centre + Spoke(51.0f * static_cast<float>(i), 2.0f));
    ExpectPoints(UsefulFunctions::GetPositionListAround(centre, 2.0f, 7), expected);

    // The given direction replaces the default one as the first spoke. Four points are 90 degrees
    // apart and turn from +x towards +y.
    ExpectPoints(UsefulFunctions::GetPositionListAround(centre, 1.0f, 4, Vector3{1.0f, 0.0f, 0.0f}),
                 {centre + Vector3{1, 0, 0}, centre + Vector3{0, 1, 0}, centre + Vector3{-1, 0, 0},
                  centre + Vector3{0, -1, 0}});
    // No points means no step either, since 360 can't be divided by 0; the result is simply empty.
    EXPECT_TRUE(UsefulFunctions::GetPositionListAround(centre, 1.0f, 0).empty());
}

TEST(UsefulFunctions, RingsAreConcatenatedInnermostFirst) {
    const Vector3 o{0.0f, 0.0f, 0.0f};
    // One point on the ring at 2 * 1 = 2, then two on the ring at 2 * 2 = 4, half a turn apart.
    const std::vector<int> counts{1, 2};
    // Ring k at ringDistance * (k + 1).
    ExpectPoints(UsefulFunctions::GetPositionListAround(o, 2.0f, counts),
                 {{0, 2, 0}, {0, 4, 0}, {0, -4, 0}});
    // Ring k at its own distance.
    const std::vector<float> distances{3.0f, 1.0f};
    // The rings keep the order in which they are given, so here the wider one comes first.
    ExpectPoints(UsefulFunctions::GetPositionListAround(o, distances, counts),
                 {{0, 3, 0}, {0, 1, 0}, {0, -1, 0}});
    const std::vector<float> tooFew{3.0f};
    // Every ring needs a distance of its own; two counts with a single distance are refused.
    EXPECT_THROW(UsefulFunctions::GetPositionListAround(o, tooFew, counts), std::invalid_argument);
}

TEST(UsefulFunctions, AxisLayoutEndsOnTheEndAndStartsAfterTheStartUnlessIncluded) {
    const Vector3 a{1.0f, 0.0f, 0.0f};
    const Vector3 b{1.0f, 12.0f, 0.0f};
    // The 12 units are split by the count, 12 / 4 = 3, so the start is left out and the last point
    // falls on the end.
    ExpectPoints(UsefulFunctions::GetPositionListAlongAxis(a, b, 4),
                 {{1, 3, 0}, {1, 6, 0}, {1, 9, 0}, b});
    // With the start included, four points have three gaps between them, 12 / 3 = 4.
    ExpectPoints(UsefulFunctions::GetPositionListAlongAxis(a, b, 4, true),
                 {a, {1, 4, 0}, {1, 8, 0}, b});
    ExpectPoints(UsefulFunctions::GetPositionListAlongAxis(a, b, 1), {b});
    // A single point with the start included has no gap to divide by, and the start wins over the
    // end.
    ExpectPoints(UsefulFunctions::GetPositionListAlongAxis(a, b, 1, true), {a});
    EXPECT_TRUE(UsefulFunctions::GetPositionListAlongAxis(a, b, 0, true).empty());
    // Along a direction the first point is the position itself and the direction is normalised.
    ExpectPoints(UsefulFunctions::GetPositionListAlongDirection(a, {0, 0, 5}, 1.5f, 3),
                 {a, {1, 0, 1.5f}, {1, 0, 3}});
}

class UsefulFunctionsScene : public ::testing::Test {
protected:
    // A main camera at (0, 0, -10) looking along +z.
    Camera& MakeMainCamera() {
        GameObject* object = GameObject::Create("Main Camera");
        // The tag is what lets helpers called without a camera find this one.
        object->SetTag("MainCamera");
        object->transform().SetPosition({0.0f, 0.0f, -10.0f});
        return *object->AddComponent<Camera>();
    }

    Engine engine{test::QuietOptions()};
};

TEST_F(UsefulFunctionsScene, ObliqueLaunchReachesTheTargetThroughTheApex) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({1.0f, 2.0f, 3.0f});
    Rigidbody* body = ball->AddComponent<Rigidbody>();
    const Vector3 target{5.0f, 3.0f, -1.0f};
    // The height is measured from the body and not from the world's zero: starting at y = 2, the
    // top is at 6, well above the target at 3.
    UsefulFunctions::ObliqueLaunch(*body, target, 4.0f);
    const Vector3 v = body->Velocity();
    // Gravity points down, so its y is negated to get a positive strength.
    const float g = -Physics::Gravity().y;
    // Rising with speed v.y under gravity g gives a height of v.y * v.y / (2 * g).
    EXPECT_NEAR(v.y * v.y / (2.0f * g), 4.0f, 1e-4f);  // the apex is 4 above the start

    LineRenderer* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
    // The last argument counts segments, so 4 of them make 5 points, with both ends included.
    UsefulFunctions::DrawObliquePath(ball->transform(), target, 4.0f, *line, 4);
    ASSERT_EQ(line->PositionCount(), 5);
    ExpectNear(line->GetPosition(0), {1.0f, 2.0f, 3.0f});
    ExpectNear(line->GetPosition(4), target);
    // Evenly timed points: equal horizontal steps along the launch velocity, rising then falling.
    const Vector3 first = line->GetPosition(1) - line->GetPosition(0);
    const Vector3 last = line->GetPosition(4) - line->GetPosition(3);
    EXPECT_NEAR(first.x, last.x, 1e-4f);
    EXPECT_NEAR(first.z, last.z, 1e-4f);
    // The ratio of x to z is the heading on the ground. It ties the drawn path to the velocity
    // that ObliqueLaunch set, without needing the flight time.
    EXPECT_NEAR(first.x / first.z, v.x / v.z, 1e-4f);
    EXPECT_GT(first.y, 0.0f);
    EXPECT_LT(last.y, 0.0f);

    // With no segments there is no time step between points.
    EXPECT_THROW(UsefulFunctions::DrawObliquePath(ball->transform(), target, 4.0f, *line, 0),
                 std::invalid_argument);
}

TEST_F(UsefulFunctionsScene, ImpossibleFlightIsLoggedAndChangesNothing) {
    test::LogCapture log(engine);
    GameObject* ball = GameObject::Create("Ball");
    Rigidbody* body = ball->AddComponent<Rigidbody>();
    body->SetVelocity({1.0f, 1.0f, 1.0f});
    // The apex (1 above the start) is below the target (3 above it).
    UsefulFunctions::ObliqueLaunch(*body, {0.0f, 3.0f, 0.0f}, 1.0f);
    // The old velocity is still there, so a refused launch leaves a moving body on its course.
    EXPECT_EQ(body->Velocity(), (Vector3{1.0f, 1.0f, 1.0f}));
    LineRenderer* line = ball->AddComponent<LineRenderer>();
    UsefulFunctions::DrawObliquePath(ball->transform(), {0.0f, 3.0f, 0.0f}, 1.0f, *line);
    EXPECT_EQ(line->PositionCount(), 0);
    // One warning from the launch and one from the drawing. The capture has to exist before both
    // calls to see them.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(UsefulFunctionsScene, ScreenPointsMeetTheOriginPlaneAndViewportTestsAreStrict) {
    Camera& camera = MakeMainCamera();
    // The points have z = 0 because the helper meets the plane through the origin; a point off
    // that plane would not come back as itself.
    for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{2, 3, 0}, Vector3{-1.5f, 0.25f, 0}}) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        // Here the screen point has depth 0, while the call below passes the projected depth. Both
        // must give the same result, so the depth of the input doesn't matter.
        ExpectNear(
            UsefulFunctions::GetWorldPositionFromUI_Perspective(Vector3{screen.x, screen.y, 0.0f}),
            world);
        ExpectNear(UsefulFunctions::GetWorldPositionFromUI_Perspective(screen, &camera), world);
    }
    EXPECT_TRUE(UsefulFunctions::IsPositionInsideCamera({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(UsefulFunctions::IsPositionInsideCamera({0.0f, 0.0f, -20.0f}));  // behind
    EXPECT_FALSE(UsefulFunctions::IsPositionInsideCamera({100.0f, 0.0f, 0.0f}, &camera));
    // On the viewport's edge is outside.
    EXPECT_FALSE(
        UsefulFunctions::IsPositionInsideCamera(camera.ViewportToWorldPoint({0.5f, 0.0f, 10.0f})));
}

TEST_F(UsefulFunctionsScene, CameraHelpersWithoutAMainCameraThrow) {
    // A missing camera is an error, not the answer "outside".
    EXPECT_THROW(UsefulFunctions::IsPositionInsideCamera({0.0f, 0.0f, 0.0f}), NullReferenceError);
    EXPECT_THROW(UsefulFunctions::GetWorldPositionFromUI_Perspective({0.0f, 0.0f, 0.0f}),
                 NullReferenceError);
}

TEST_F(UsefulFunctionsScene, PointerRayFindsColliders) {
    Camera& camera = MakeMainCamera();
    // The camera looks along +z from x = 0 and y = 0, so the ray through the centre runs along the
    // z axis.
    engine.InputState().SetPointerPosition({360.0f, 640.0f});  // the screen's centre
    engine.Step();
    // A miss gives the zero vector, which a caller can't tell from a hit at the origin.
    ExpectNear(UsefulFunctions::GetMouseWorldPosition3D(camera), Vector3::Zero);  // nothing hit

    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0.0f, 0.0f, 5.0f});
    box->AddComponent<BoxCollider>();
    // The box is one unit deep around z = 5, so the ray meets its front face at 5 - 0.5 = 4.5.
    ExpectNear(UsefulFunctions::GetMouseWorldPosition3D(camera), {0.0f, 0.0f, 4.5f});
    // From (0, 4, 0.5) to the hit at (0, 0, 4.5) is (0, -4, 4), which is then scaled to length 1.
    ExpectNear(UsefulFunctions::GetDirToMouseWorld({0.0f, 4.0f, 0.5f}),
               {0.0f, -std::sqrt(0.5f), std::sqrt(0.5f)});
}

TEST_F(UsefulFunctionsScene, WorldToCanvasPositionIsOffsetFromTheCanvasCentre) {
    Camera& camera = MakeMainCamera();
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    engine.Step();
    GameObject* target = GameObject::Create("Target");
    // Viewport coordinates run from 0 to 1 with the centre at 0.5, so this point is a quarter of
    // the width right of the centre and a quarter of the height below it.
    target->transform().SetPosition(camera.ViewportToWorldPoint({0.75f, 0.25f, 10.0f}));
    const Vector2 position = UsefulFunctions::WorldToCanvasPosition(target->transform(), *canvas);
    // On a canvas of 720 by 1280 that comes to 180 and -320.
    EXPECT_NEAR(position.x, 0.25f * 720.0f, 1e-2f);
    EXPECT_NEAR(position.y, -0.25f * 1280.0f, 1e-2f);
}

}  // namespace
}  // namespace blush
