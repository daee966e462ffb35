#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/window/WindowHost.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/app/window/XvfbDisplay.h"

namespace blush {
namespace {

using test::FixtureScene;
using test::Frame;

// One virtual display and one scripted window on the fixture scene per test.
class WindowScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Started())
            GTEST_SKIP() << "no virtual display for the window: " << display.Problem();
        WindowSettings settings = test::TestWindowSettings();
        std::string error;
        ASSERT_TRUE(test::OpenTestWindow(host, settings, WindowMode::Scripted, error)) << error;
    }

    // Member order matters: the display is built first and destroyed last, and the scene needs the
    // engine before it. On the way out the host goes first, while the X server is still running.
    test::XvfbDisplay display;
    Engine engine{test::QuietOptions()};
    FixtureScene scene{engine};
    WindowHost host{engine};
};

// Thresholds are used where lighting or glyph edges make exact values depend on the renderer; the
// flat image and the black background are compared exactly.
TEST_F(WindowScene, ShadesTheRedSphereAndDrawsTheImageAndTheText) {
    engine.Step();
    const Frame frame = test::ReadFrame(host);
    ASSERT_EQ(frame.width, test::kFrameWidth);
    ASSERT_EQ(frame.height, test::kFrameHeight);

    const int cx = static_cast<int>(test::kSphereCentreX);
    const int cy = static_cast<int>(test::kSphereCentreY);
    const Color32 centre = frame.At(cx, cy);
    EXPECT_GT(centre.r, 180) << "the lit centre of a red sphere";
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);

    // Lambert shading: the rim, 85% of the radius out, is darker than the centre on average.
    const int reach = static_cast<int>(test::kSphereRadiusPixels * 0.85f);
    // With a radius of 148 the reach is 125 pixels, so the samples around (180, 320) lie at x 55
    // and 305 and at y 195 and 445, inside the silhouette.
    const std::array<Color32, 4> rim{frame.At(cx - reach, cy), frame.At(cx + reach, cy),
                                     frame.At(cx, cy - reach), frame.At(cx, cy + reach)};
    int rimRed = 0;
    for (const Color32& pixel : rim) {
        EXPECT_GT(pixel.r, pixel.g + 20) << "still red at the rim";
        rimRed += pixel.r;
    }
    // Averaging four opposite points keeps the check independent of which side the light favours.
    EXPECT_LT(rimRed / 4, centre.r - 40);
    // Beyond the silhouette is the camera's black background.
    const int outside = static_cast<int>(test::kSphereRadiusPixels * 1.1f);
    // 1.1 radii is 162 pixels, which puts the sample at x = 342, past the sphere but still inside
    // the 360-pixel frame.
    EXPECT_EQ(Frame::Brightness(frame.At(cx + outside, cy)), 0);

    const Rect& image = test::kImageRect;
    // Two opposite corners, inset by 2 pixels to stay off the edges, and the centre: (22, 22),
    // (98, 78) and (60, 50).
    for (const auto& [x, y] : {std::pair{image.x + 2, image.y + 2},
                               std::pair{image.Center().x, image.Center().y},
                               std::pair{image.XMax() - 2, image.YMax() - 2}}) {
        const Color32 pixel = frame.At(static_cast<int>(x), static_cast<int>(y));
        EXPECT_EQ(pixel, (Color32{0, 0, 255, 255})) << "at " << x << ", " << y;
    }
    EXPECT_EQ(Frame::Brightness(frame.At(static_cast<int>(image.XMax()) + 3,
                                         static_cast<int>(image.Center().y))),
              0);

    // The text leaves both glyph ink and background inside its rect, and nothing outside.
    int ink = 0, background = 0;
    const Rect& text = test::kTextRect;
    for (int y = static_cast<int>(text.y); y < static_cast<int>(text.YMax()); ++y) {
        for (int x = static_cast<int>(text.x); x < static_cast<int>(text.XMax()); ++x) {
            const int brightness = Frame::Brightness(frame.At(x, y));
            // Brightness is the sum of three channels, at most 765. Values from 60 to 600 are
            // blended glyph edges and count as neither ink nor background.
            ink += brightness > 600;
            background += brightness < 60;
        }
    }
    EXPECT_GT(ink, 300);
    EXPECT_GT(background, 3000);
    EXPECT_GT(host.Stats().glyphsRasterised, 0);
}

TEST_F(WindowScene, ShowsAPaintedTextureInTheNextFrameAndUploadsOnlyWhatChanged) {
    // Texture() also turns the material white, so the texels alone decide the sphere's colour and
    // the later change to green can show.
    Texture2D& texture = scene.Texture(Color32{255, 0, 0, 255});
    const int cx = static_cast<int>(test::kSphereCentreX);
    const int cy = static_cast<int>(test::kSphereCentreY);
    // A skinned box beside the sphere, baked only when its pose changes.
    const std::unique_ptr<Mesh> box = MeshBuilder::Box(Vector3{0.3f, 0.3f, 0.3f});
    GameObject* skinnedObject = GameObject::Create("Skinned");
    // Well away from the sphere, so the box cannot cover the centre pixel read below.
    skinnedObject->transform().SetPosition({-1.0f, 1.0f, 0.0f});
    auto* skinned = skinnedObject->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(box.get());

    engine.Step();
    EXPECT_EQ(host.Stats().textureUploads, 1) << "the sphere's texture, first drawn";
    EXPECT_EQ(host.Stats().skinnedBakes, 1);
    EXPECT_GT(test::ReadFrame(host).At(cx, cy).r, 180);

    engine.Step();
    // The counters start again with each step; a running total would still show 1 here.
    EXPECT_EQ(host.Stats().textureUploads, 0) << "nothing changed";
    EXPECT_EQ(host.Stats().meshUploads, 0);
    EXPECT_EQ(host.Stats().skinnedBakes, 0);

    // A new pose changes the baked vertices, so one bake has to be followed by one mesh upload.
    skinned->SetPose(Vector3{0.0f, 0.1f, 0.0f}, Quaternion::Identity);
    engine.Step();
    EXPECT_EQ(host.Stats().skinnedBakes, 1);
    EXPECT_EQ(host.Stats().meshUploads, 1);

    // A stroke: texels written in place, then applied.
    for (Color32& texel : texture.MutablePixels32())
        texel = Color32{0, 255, 0, 255};
    texture.Apply();
    engine.Step();
    EXPECT_EQ(host.Stats().textureUploads, 1);
    // Green high and red low together prove that the new texels replaced the red ones in the first
    // step after Apply.
    const Color32 painted = test::ReadFrame(host).At(cx, cy);
    EXPECT_GT(painted.g, 180);
    EXPECT_LT(painted.r, 40);

    // Written but not applied: the GPU copy stays as it was.
    scene.texture->SetPixel(0, 0, Color::Blue);
    // scene.texture is the same object as the texture reference above, so without Apply its
    // changed texel must not cause an upload.
    engine.Step();
    EXPECT_EQ(host.Stats().textureUploads, 0);
}

TEST_F(WindowScene, ShowsWhatACameraDrewIntoARenderTextureThroughARawImage) {
    // A second camera looks at the sphere from its side (+x) into a render texture; a raw
    // image shows that texture at the screen's lower right.
    RenderTexture target(64, 64);
    GameObject* side = GameObject::Create("Preview Camera");
    side->transform().SetPosition({3.0f, 0.0f, 0.0f});
    // A yaw of -90 degrees turns the forward direction from +z to -x, so the camera at x = 3 faces
    // the sphere at the origin.
    side->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
    Camera* preview = side->AddComponent<Camera>();
    preview->SetFieldOfView(30.0f);
    preview->SetBackgroundColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    preview->SetTargetTexture(&target);
    const Rect shown{260.0f, 20.0f, 80.0f, 80.0f};
    // The image's parent is the canvas, so the new box lands on the same overlay. Its area, x 260
    // to 340 and y 20 to 100, touches neither the blue image nor the sphere.
    RawImage* raw = FixtureScene::Box("Preview", shown, *scene.image->GetRectTransform()->ParentRect())
                        .gameObject()
                        .AddComponent<RawImage>();
    raw->texture = &target;

    // A single step is enough only if the preview camera fills the target before the overlay
    // samples it.
    engine.Step();
    EXPECT_EQ(host.Stats().cameras, 2);
    const Frame frame = test::ReadFrame(host);
    const Color32 middle = frame.At(static_cast<int>(shown.Center().x), static_cast<int>(shown.Center().y));
    EXPECT_GT(middle.r, 150) << "the sphere, seen by the preview camera";
    EXPECT_LT(middle.g, 40);
    // At this view angle the sphere reaches about 63% of the way from the middle to an edge, which
    // leaves the corners to the green background.
    const Color32 corner = frame.At(static_cast<int>(shown.x) + 2, static_cast<int>(shown.y) + 2);
    EXPECT_EQ(corner, (Color32{0, 255, 0, 255})) << "the preview camera's background";
    // The main camera still draws the whole screen behind it.
    EXPECT_GT(frame.At(static_cast<int>(test::kSphereCentreX), static_cast<int>(test::kSphereCentreY)).r, 180);
}

}  // namespace
}  // namespace blush
