/*
 * Checks how a rect's anchors, pivot, anchored position and size delta turn into a local rect, a
 * position and corners, and how a canvas maps those to pixels in overlay, camera and world space
 * modes. Each test builds its own UiScene, hangs rects under its 720 x 1280 canvas and reads the
 * geometry back. Setter changes are read back straight away, while a new parent, screen size or
 * render mode is read after an engine step. The tests with a camera also send pointer raycasts, so
 * projection and hit testing must agree.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace blush {
namespace {

using test::UiScene;

struct AnchorCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    // Measured from the child's own pivot: a lower-left pivot gives a rect that starts at (0, 0),
    // an upper-right one a rect that starts at minus the size.
    Rect rect;              // expected, local space
    Vector2 localPosition;  // expected, relative to the parent's pivot
};

// The parent is 200 x 100 with its pivot in the middle: its rect is (-100, -50) to (100, 50).
const AnchorCase kAnchorCases[] = {
    {"CentreAnchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {40, 30},
     {-20, -15, 40, 30},
     {10, 20}},
    {"LowerLeftAnchorAndPivot",
     {0, 0},
     {0, 0},
     {0, 0},
     {5, 5},
     {40, 30},
     {0, 0, 40, 30},
     {-95, -45}},
    {"UpperRightAnchorAndPivot",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {40, 30},
     {-40, -30, 40, 30},
     {95, 45}},
    {"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
    {"StretchWithInsets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {5, 0},
     {-20, -10},
     {-90, -45, 180, 90},
     {5, 0}},
    {"StretchAcrossTop",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -10},
     {0, 20},
     {-100, -20, 200, 20},
     {0, 40}},
    {"UpperLeftPivotAtCentre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {40, 30},
     {0, -30, 40, 30},
     {0, 0}},
};

class RectTransformAnchoring : public ::testing::TestWithParam<AnchorCase> {};

// The size is the anchor span times the parent's size plus sizeDelta: StretchWithInsets gives 200
// - 20 = 180 by 100 - 10 = 90. The position is the anchor point plus anchoredPosition: the
// lower-left case gives (-100, -50) + (5, 5) = (-95, -45).
TEST_P(RectTransformAnchoring, RectAndLocalPositionFollowAnchorsAndPivot) {
    const AnchorCase& c = GetParam();
    UiScene scene;
    RectTransform& parent = RectTransform::Create("Parent", *scene.canvasRect);
    parent.SetSizeDelta({200, 100});
    RectTransform& child = RectTransform::Create("Child", parent);
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetAnchoredPosition(c.anchoredPosition);
    child.SetSizeDelta(c.sizeDelta);

    EXPECT_EQ(child.GetRect(), c.rect);
    const Vector3 local = child.transform().LocalPosition();
    // The extra parentheses stop the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Vector2{local.x, local.y}), c.localPosition);
}

// GoogleTest uses the returned string in the test's name, so case names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformAnchoring, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RectTransform, WorldCornersAreScreenPixelsOnAnOverlayCanvas) {
    UiScene scene;
    RectTransform& box = scene.Box("Box", {100, 200, 50, 40});
    const auto corners = box.GetWorldCorners();
    // Corners run clockwise from the lower left. The far edges are 100 + 50 = 150 and 200 + 40 =
    // 240.
    EXPECT_EQ(corners[0], (Vector3{100, 200, 0}));
    EXPECT_EQ(corners[1], (Vector3{100, 240, 0}));
    EXPECT_EQ(corners[2], (Vector3{150, 240, 0}));
    EXPECT_EQ(corners[3], (Vector3{150, 200, 0}));
}

TEST(RectTransform, OffsetsAndEdgeInsetsAgreeWithTheRect) {
    UiScene scene;
    RectTransform& parent = RectTransform::Create("Parent", *scene.canvasRect);
    parent.SetSizeDelta({200, 100});
    RectTransform& child = RectTransform::Create("Child", parent);
    child.SetAnchors({0, 0}, {1, 1});
    child.SetOffsetMin({15, 5});
    child.SetOffsetMax({-5, -5});
    // The offsets move the corners of a fully stretched rect: 200 - 15 - 5 = 180 and 100 - 5 - 5 =
    // 90.
    EXPECT_EQ(child.GetRect().Size(), (Vector2{180, 90}));
    EXPECT_EQ(child.OffsetMin(), (Vector2{15, 5}));
    EXPECT_EQ(child.OffsetMax(), (Vector2{-5, -5}));

    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    const auto corners = child.GetLocalCorners();
    // The pivot's place in the parent plus a corner's offset from the pivot gives the edge in the
    // parent's space, whatever the pivot is.
    const Vector3 local = child.transform().LocalPosition();
    EXPECT_FLOAT_EQ(local.y + corners[1].y, 50 - 10);  // top edge 10 below the parent's top
    EXPECT_FLOAT_EQ(child.GetRect().height, 30);

    // 60 is the final width, not a size delta added to the anchor span.
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60);
    EXPECT_FLOAT_EQ(child.GetRect().width, 60);
}

TEST(RectTransform, ChildrenFollowWhenTheParentResizes) {
    UiScene scene;
    RectTransform& parent = RectTransform::Create("Parent", *scene.canvasRect);
    parent.SetSizeDelta({200, 100});
    RectTransform& corner = RectTransform::Create("Corner", parent);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({0, 0});

    parent.SetSizeDelta({400, 300});
    // The upper-right anchor moves from (100, 50) to half of the new size, (200, 150), without a
    // step in between.
    EXPECT_EQ(corner.transform().LocalPosition(), (Vector3{200, 150, 0}));
}

TEST(RectTransform, AReparentedRectIsPlacedByTheNextLayoutPass) {
    UiScene scene;
    RectTransform& left = scene.Box("Left", {0, 0, 100, 100});
    RectTransform& right = scene.Box("Right", {300, 0, 200, 100});
    RectTransform& item = RectTransform::Create("Item", left);
    // Anchored to the parent's lower-right corner, so the parent's width shows in the result: x is
    // 100 under Left and 300 + 200 = 500 under Right.
    item.SetAnchors({1, 0}, {1, 0});

    item.transform().SetParent(&right.transform(), false);
    scene.engine.Step();
    EXPECT_EQ(item.transform().Position(), (Vector3{500, 0, 0}));
}

TEST(Canvas, OverlayRectIsTheScreenDividedByTheScaleFactor) {
    UiScene scene;
    scene.canvas->scaleFactor = 2.0f;
    scene.engine.ScreenInfo().SetSize(800, 600);
    // The step lets the canvas take up the new scale and screen size: 800 / 2 = 400 and 600 / 2 =
    // 300.
    scene.engine.Step();
    EXPECT_EQ(scene.canvasRect->GetRect().Size(), (Vector2{400, 300}));
    // One canvas unit is two pixels: a box 10 units from the lower-left corner sits at pixel 20.
    RectTransform& box = scene.Box("Box", {10, 10, 5, 5});
    EXPECT_EQ(box.GetWorldCorners()[0], (Vector3{20, 20, 0}));
}

TEST(Canvas, ScreenSpaceCameraCanvasFillsTheCamerasView) {
    UiScene scene;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // Away from the origin, so the canvas passes only if it is placed relative to the camera.
    camera->transform().SetPosition({1, 2, -5});
    scene.canvas->renderMode = RenderMode::ScreenSpaceCamera;
    scene.canvas->worldCamera = camera;
    scene.canvas->planeDistance = 10;
    RectTransform& box = scene.Box("Box", {100, 200, 50, 40});
    box.gameObject().AddComponent<Image>();
    scene.engine.Step();

    const auto corners = scene.canvasRect->GetWorldCorners();
    // Opposite corners must project onto opposite corners of the 720 x 1280 screen, and the
    // projected z must equal the plane distance of 10.
    const Vector3 lowerLeft = camera->WorldToScreenPoint(corners[0]);
    const Vector3 upperRight = camera->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(lowerLeft.x, 0, 1e-2f);
    EXPECT_NEAR(lowerLeft.y, 0, 1e-2f);
    EXPECT_NEAR(upperRight.x, 720, 1e-2f);
    EXPECT_NEAR(upperRight.y, 1280, 1e-2f);
    EXPECT_NEAR(lowerLeft.z, 10, 1e-3f);

    // The pointer finds the box where the camera shows it.
    ASSERT_EQ(scene.events->RaycastAll({120, 210}).size(), 1u);
    // The box spans x from 100 to 150, so 120 is inside and 90 is ten pixels to its left.
    EXPECT_TRUE(scene.events->RaycastAll({90, 210}).empty());
}

TEST(Canvas, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    UiScene scene;
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 0, -10});
    // No worldCamera is set here, so the raycasts have to go through the camera tagged MainCamera.
    scene.canvas->renderMode = RenderMode::WorldSpace;
    scene.canvasRect->SetSizeDelta({4, 2});
    scene.canvasRect->transform().SetPosition({0, 0, 0});
    scene.canvasRect->transform().SetLocalScale({1, 1, 1});
    auto* image = scene.canvasRect->gameObject().AddComponent<Image>();
    scene.engine.Step();

    // (360, 640) is the middle of the screen, where the camera looks straight at the canvas. The
    // ray through (5, 5), near the screen's corner, passes outside the 4 x 2 rect.
    EXPECT_EQ(scene.events->RaycastAll({360, 640}).size(), 1u);
    EXPECT_TRUE(scene.events->RaycastAll({5, 5}).empty());
    EXPECT_TRUE(image->ContainsScreenPoint({360, 640}));
}

}  // namespace
}  // namespace blush
