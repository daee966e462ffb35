#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

// Round trips through a world point come back to within the float rounding of that point: for
// a point 250 units away seen by an orthographic camera that is a few ten-thousandths of a
// pixel, so screen coordinates are compared to a thousandth of a pixel.
constexpr float kPixelTolerance = 1e-3f;

Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
}

// --- Known values: the axes, units and origins of the three coordinate systems.

class CameraConventions : public ::testing::Test {
protected:
    Engine engine{test::QuietOptions()};
    RenderTexture target{200, 100};  // aspect 2
    Camera* camera = [this] {
        Camera* made = MakeCamera("Eye");
        made->SetTargetTexture(&target);
        return made;
    }();
};

TEST_F(CameraConventions, PerspectiveMapsTheFrustumEdgesToTheTargetEdges) {
    camera->SetFieldOfView(90.0f);  // at depth 1 the view spans y -1..1 and x -2..2
    ExpectNear(camera->WorldToScreenPoint({0.0f, 0.0f, 3.0f}), {100.0f, 50.0f, 3.0f});
    ExpectNear(camera->WorldToScreenPoint({2.0f, 1.0f, 1.0f}), {200.0f, 100.0f, 1.0f});
    ExpectNear(camera->WorldToViewportPoint({-4.0f, -2.0f, 2.0f}), {0.0f, 0.0f, 2.0f});
    ExpectNear(camera->ScreenToWorldPoint({0.0f, 100.0f, 1.0f}), {-2.0f, 1.0f, 1.0f});
    // A point behind the eye reports a negative depth.
    EXPECT_NEAR(camera->WorldToScreenPoint({0.0f, 0.0f, -4.0f}).z, -4.0f, 1e-5f);
}

TEST_F(CameraConventions, OrthographicSizeIsHalfTheViewHeight) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.0f);
    ExpectNear(camera->WorldToViewportPoint({4.0f, -2.0f, 7.0f}), {1.0f, 0.0f, 7.0f});
    ExpectNear(camera->WorldToScreenPoint({0.0f, 2.0f, 50.0f}), {100.0f, 100.0f, 50.0f});
}

TEST_F(CameraConventions, ViewportRectAndRotationMoveWhereTheViewLands) {
    camera->SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(camera->PixelRect(), (Rect{100.0f, 0.0f, 100.0f, 100.0f}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    camera->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // looks along +x, its right is -z
    ExpectNear(camera->WorldToScreenPoint({5.0f, 0.0f, 0.0f}), {150.0f, 50.0f, 5.0f});
    EXPECT_GT(camera->WorldToScreenPoint({5.0f, 0.0f, -1.0f}).x, 150.0f);
    // Without a target texture the screen is the target.
    camera->SetTargetTexture(nullptr);
    EXPECT_EQ(camera->PixelRect(), (Rect{360.0f, 0.0f, 360.0f, 1280.0f}));
}

// --- Round trips, for perspective and orthographic cameras placed and turned anyhow.

struct CameraCase {
    const char* name;
    bool orthographic;
    Rect viewport;
    Vector3 position;
    Vector3 euler;
    bool toTexture;
};

void PrintTo(const CameraCase& value, std::ostream* out) {
    *out << value.name;
}

class CameraRoundTrips : public ::testing::TestWithParam<CameraCase> {
protected:
    CameraRoundTrips() {
        const CameraCase& c = GetParam();
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(3.5f);
        camera->SetFieldOfView(50.0f);
        camera->SetClipPlanes(0.2f, 500.0f);
        camera->SetViewportRect(c.viewport);
        camera->SetTargetTexture(c.toTexture ? &target : nullptr);
        camera->transform().SetPosition(c.position);
        camera->transform().SetEulerAngles(c.euler);
    }

    // Points in front of the camera, from near to far and off to the sides.
    std::vector<Vector3> WorldPoints() const {
        const Transform& t = camera->transform();
        std::vector<Vector3> points;
        for (const Vector3& view : {Vector3{0.0f, 0.0f, 5.0f}, Vector3{1.5f, -2.0f, 10.0f},
                                    Vector3{-3.0f, 2.5f, 40.0f}, Vector3{0.1f, 0.2f, 0.5f}}) {
            points.push_back(t.Position() + t.Rotation() * view);
        }
        return points;
    }

    Engine engine{test::QuietOptions()};
    RenderTexture target{300, 200};
    Camera* camera = MakeCamera("Eye");
};

TEST_P(CameraRoundTrips, WorldScreenAndViewportPointsComeBack) {
    for (const Vector3& world : WorldPoints()) {
        SCOPED_TRACE(::testing::Message()
                     << "world " << world.x << ", " << world.y << ", " << world.z);
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
    }
    const Rect pixels = camera->PixelRect();
    for (const Vector3& fraction :
         {Vector3{0.5f, 0.5f, 1.0f}, Vector3{0.0f, 1.0f, 12.0f}, Vector3{0.3f, 0.7f, 250.0f}}) {
        const Vector3 screen{pixels.x + fraction.x * pixels.width,
                             pixels.y + fraction.y * pixels.height, fraction.z};
        SCOPED_TRACE(::testing::Message()
                     << "screen " << screen.x << ", " << screen.y << ", " << screen.z);
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen,
                   kPixelTolerance);
        ExpectNear(camera->ScreenToViewportPoint(screen), fraction);
        ExpectNear(camera->ViewportToScreenPoint(fraction), screen);
        ExpectNear(camera->WorldToViewportPoint(camera->ViewportToWorldPoint(fraction)), fraction);
    }
}

TEST_P(CameraRoundTrips, MatricesAgreeWithThePointConversions) {
    const Matrix4x4 view = camera->WorldToCameraMatrix();
    const Matrix4x4 projection = camera->ProjectionMatrix();
    ASSERT_FALSE(projection == Matrix4x4::Zero);
    for (const Vector3& world : WorldPoints()) {
        const Vector3 eye = view.MultiplyPoint3x4(world);
        const Vector4 clip = projection * Vector4{eye.x, eye.y, eye.z, 1.0f};
        const Vector3 viewport = camera->WorldToViewportPoint(world);
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, viewport.y, 1e-4f);
        EXPECT_NEAR(eye.z, viewport.z, 1e-4f);
        ExpectNear(camera->CameraToWorldMatrix().MultiplyPoint3x4(eye), world);
    }
}

TEST_P(CameraRoundTrips, TheCentreRayRunsAlongTheViewAxisAndOthersThroughTheirPoints) {
    const Transform& t = camera->transform();
    const Rect pixels = camera->PixelRect();
    const Ray centre = camera->ScreenPointToRay({pixels.Center().x, pixels.Center().y, 0.0f});
    ExpectNear(centre.direction, t.Forward());
    ExpectNear(centre.origin, t.Position() + t.Forward() * camera->NearClipPlane());

    const Vector3 corner{pixels.x + 0.9f * pixels.width, pixels.y + 0.2f * pixels.height, 0.0f};
    const Ray ray = camera->ScreenPointToRay(corner);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-6f);
    ExpectNear(camera->WorldToScreenPoint(ray.origin),
               {corner.x, corner.y, camera->NearClipPlane()}, kPixelTolerance);
    const Vector3 far = camera->ScreenToWorldPoint({corner.x, corner.y, 30.0f});
    const float along = Vector3::Dot(far - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    ExpectNear(ray.GetPoint(along), far, 1e-3f);
    const Ray same = camera->ViewportPointToRay(camera->ScreenToViewportPoint(corner));
    ExpectNear(same.origin, ray.origin);
    ExpectNear(same.direction, ray.direction);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrips,
                         ::testing::Values(CameraCase{"PerspectiveOnTheScreen",
                                                      false,
                                                      {0.0f, 0.0f, 1.0f, 1.0f},
                                                      {0.0f, 0.0f, 0.0f},
                                                      {0.0f, 0.0f, 0.0f},
                                                      false},
                                           CameraCase{"PerspectiveTurnedInAViewport",
                                                      false,
                                                      {0.25f, 0.1f, 0.5f, 0.6f},
                                                      {3.0f, -2.0f, 7.0f},
                                                      {20.0f, 135.0f, 10.0f},
                                                      false},
                                           CameraCase{"OrthographicTurnedInAViewport",
                                                      true,
                                                      {0.25f, 0.1f, 0.5f, 0.6f},
                                                      {-1.0f, 4.0f, 2.0f},
                                                      {-30.0f, 60.0f, 0.0f},
                                                      false},
                                           CameraCase{"PerspectiveIntoATexture",
                                                      false,
                                                      {0.0f, 0.5f, 1.0f, 0.5f},
                                                      {0.0f, 1.0f, -10.0f},
                                                      {10.0f, 0.0f, 0.0f},
                                                      true},
                                           CameraCase{"OrthographicIntoATexture",
                                                      true,
                                                      {0.0f, 0.0f, 1.0f, 1.0f},
                                                      {5.0f, 5.0f, 5.0f},
                                                      {45.0f, -45.0f, 30.0f},
                                                      true}),
                         [](const ::testing::TestParamInfo<CameraCase>& param) {
                             return std::string(param.param.name);
                         });

// --- Finding cameras.

TEST(CameraLookup, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    Engine engine(test::QuietOptions());
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera("Side");
    Camera* disabled = MakeCamera("Off", "MainCamera");
    disabled->SetEnabled(false);
    Camera* hidden = MakeCamera("Hidden", "MainCamera");
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* main = MakeCamera("Main", "MainCamera");
    Camera* second = MakeCamera("Second", "MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    engine.Destroy(&second->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), hidden);

    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{untagged, hidden}));
}

// --- Values no view can use.

struct BadLens {
    const char* name;
    void (*apply)(Camera&);
};

void PrintTo(const BadLens& value, std::ostream* out) {
    *out << value.name;
}

class CameraValidation : public ::testing::TestWithParam<BadLens> {};

TEST_P(CameraValidation, IsLoggedOnceAndCorrectedToAUsableView) {
    Engine engine(test::QuietOptions());
    test::LogCapture log(engine);
    Camera* camera = MakeCamera("Eye");
    GetParam().apply(*camera);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Camera on \"Eye\""));
    for (const bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        EXPECT_FALSE(camera->ProjectionMatrix() == Matrix4x4::Zero);
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint({1.0f, 2.0f, 9.0f})),
                   {1.0f, 2.0f, 9.0f});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraValidation,
    ::testing::Values(
        BadLens{"ZeroFieldOfView", [](Camera& c) { c.SetFieldOfView(0.0f); }},
        BadLens{"StraightAngleFieldOfView", [](Camera& c) { c.SetFieldOfView(180.0f); }},
        BadLens{"ZeroOrthographicSize", [](Camera& c) { c.SetOrthographicSize(0.0f); }},
        BadLens{"NearBehindTheEye", [](Camera& c) { c.SetClipPlanes(-1.0f, 100.0f); }},
        BadLens{"FarBeforeNear", [](Camera& c) { c.SetClipPlanes(10.0f, 5.0f); }}),
    [](const ::testing::TestParamInfo<BadLens>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace blush
