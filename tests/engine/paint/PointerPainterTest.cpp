/*
 * Drives a pointer painter through whole engine frames and checks which texels of a square end up
 * painted. The fixture lays out camera, square and brush so that world points convert to pixels
 * and texels by plain arithmetic. Tests place the pointer with PointerAt, which sets position and
 * button and then steps one frame, so a hold is a run of pressed calls ended by a released one.
 * Results are read back from the painted texture, the undo count, the command event or the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/paint/PointerPainter.h"
#include "engine/paint/SphereBrush.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/paint/PaintTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::Texel;

constexpr Color32 kRed{255, 0, 0, 255};

EngineOptions SquareScreen() {
    EngineOptions options = test::QuietOptions();
    options.screenWidth = 1000;
    options.screenHeight = 1000;
    return options;
}

// A 1 m square (256 x 256 texels) filling a 1000 x 1000 screen, seen from above by an
// orthographic main camera: screen x follows world x, screen y world z, 1000 pixels a metre.
class PointerPainting : public ::testing::Test {
protected:
    // Runs after the default member initialisers, so engine and plane already exist here. An
    // orthographic size of 0.5 is half the view height, which makes the view 1 m tall, exactly the
    // side of the square.
    PointerPainting() {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.0f, 5.0f, 0.0f});
        eye->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(0.5f);

        square = GameObject::Create("Square");
        square->AddComponent<MeshFilter>()->SetSharedMesh(plane.get());
        square->AddComponent<MeshRenderer>();
        square->AddComponent<MeshCollider>()->SetSharedMesh(plane.get());
        paintable = square->AddComponent<PaintableTexture>();
        paintable->SetSize(256, 256);

        // Brush and painter share one object because a painter with no brush list uses the brushes
        // beside it. The 0.02 radius is about five texels, small enough to tell a thin stroke from
        // stray paint.
        GameObject* hand = GameObject::Create("Hand");
        brush = hand->AddComponent<SphereBrush>();
        brush->SetRadius(0.02f);
        brush->SetBlendColor(Color::Red);
        painter = hand->AddComponent<PointerPainter>();
        // Runs one frame before the test body, so that tests may take the painted texture at once.
        engine.Step();
    }

    // Puts the pointer over a world point of the square (y ignored) and runs a frame.
    void PointerAt(const Vector3& world, bool pressed) {
        // World (-0.4, -0.3) becomes pixel (100, 200). Both inputs are set before the step, so the
        // frame sees the new position and button together.
        engine.InputState().SetPointerPosition({world.x * 1000.0f + 500.0f, world.z * 1000.0f + 500.0f});
        engine.InputState().SetPointerPressed(pressed);
        engine.Step();
    }

    // Compares with opaque red exactly, so a partly blended texel counts as unpainted. World 0
    // falls in texel 128; the clamp keeps the far edge, 0.5, in texel 255 instead of 256.
    bool PaintedAt(const Vector3& world) const {
        const Texture2D& texture = *paintable->PaintedTexture();
        const int x = std::clamp(static_cast<int>((world.x + 0.5f) * 256.0f), 0, 255);
        const int y = std::clamp(static_cast<int>((world.z + 0.5f) * 256.0f), 0, 255);
        return Texel(texture, x, y) == kRed;
    }

    // Distance from p to the segment a..b.
    static float ToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
        // Projects p onto the line and clamps to the ends, so the area within a given distance has
        // round caps, like a stroke of spheres. a and b must differ, since the projection divides
        // by the squared length of ab.
        const Vector3 ab = b - a;
        const float t = std::clamp(Vector3::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
        return Vector3::Distance(p, a + ab * t);
    }

    // Declared before plane and so destroyed after it; the raw pointers below are only borrowed.
    Engine engine{SquareScreen()};
    std::unique_ptr<Mesh> plane = MeshBuilder::Plane(1.0f, 1.0f, 1);
    Camera* camera = nullptr;
    GameObject* square = nullptr;
    PaintableTexture* paintable = nullptr;
    SphereBrush* brush = nullptr;
    PointerPainter* painter = nullptr;
};

TEST_F(PointerPainting, AFastStrokeWithinOneHoldLeavesNoGapAlongItsLine) {
    const Vector3 from{-0.4f, 0.0f, -0.3f}, to{0.4f, 0.0f, 0.35f};
    PointerAt(from, true);
    EXPECT_EQ(paintable->UndoCount(), 1);
    // The pointer jumps across the square in one frame.
    PointerAt(to, true);
    PointerAt(to, false);

    const float length = Vector3::Distance(from, to);
    // The stroke is about 1.031 long and half a radius is 0.01, so at least 103 stamps must join
    // the one from the first press.
    EXPECT_GE(paintable->UndoCount(), 1 + static_cast<int>(length / (0.5f * brush->Radius())));
    const Texture2D& texture = *paintable->PaintedTexture();
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const Vector3 point = test::PlanePoint(texture, x, y);
            const float distance = ToSegment(point, from, to);
            // Stamps at most r/2 apart cover everything within 0.968 r of the line.
            if (distance < 0.9f * brush->Radius()) {
                ASSERT_EQ(Texel(texture, x, y), kRed) << "gap at " << point.x << ", " << point.z;
            }
            // Texels between 0.018 and 0.03 from the line are left unchecked, because there the
            // result hangs on rounding at the rim.
            if (distance > brush->Radius() + 0.01f) {
                ASSERT_NE(Texel(texture, x, y), kRed) << "stray paint at " << point.x << ", " << point.z;
            }
        }
    }
}

// The points are chosen so that a wrongly joined stroke would cross the origin: a to b runs along
// x, c to d along z.
TEST_F(PointerPainting, NothingIsPaintedBetweenHoldsOrAcrossAFrameThatMissed) {
    const Vector3 a{-0.3f, 0.0f, 0.0f}, b{0.3f, 0.0f, 0.0f}, c{0.0f, 0.0f, 0.3f}, d{0.0f, 0.0f, -0.3f};
    PointerAt(a, true);
    PointerAt(a, false);
    PointerAt(b, true);
    PointerAt(b, false);
    EXPECT_TRUE(PaintedAt(a));
    EXPECT_TRUE(PaintedAt(b));
    EXPECT_FALSE(PaintedAt({0.0f, 0.0f, 0.0f}));

    // One hold: c, then off the square, then d.
    PointerAt(c, true);
    // World z 0.9 is pixel 1400, off the 1000 pixel screen, so this frame hits nothing while the
    // button stays down. The stroke must start afresh at d.
    PointerAt({0.0f, 0.0f, 0.9f}, true);
    PointerAt(d, true);
    PointerAt(d, false);
    EXPECT_TRUE(PaintedAt(c));
    EXPECT_TRUE(PaintedAt(d));
    EXPECT_FALSE(PaintedAt({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(PaintedAt({0.0f, 0.0f, 0.15f}));
}

// The pointer stays on one spot, so the count shows that a held frame stamps even without
// movement, while hovering and releasing add nothing.
TEST_F(PointerPainting, EveryHeldFrameWithAHitStampsAndTheFirstFrameOfTheHoldDoesToo) {
    int added = 0;
    paintable->onCommandAdded.AddListener([&] { ++added; });
    PointerAt({0.1f, 0.0f, 0.1f}, false);
    EXPECT_EQ(added, 0);
    for (int frame = 1; frame <= 4; ++frame) {
        PointerAt({0.1f, 0.0f, 0.1f}, true);
        EXPECT_EQ(added, frame);
    }
    PointerAt({0.1f, 0.0f, 0.1f}, false);
    EXPECT_EQ(added, 4);
}

// The undo count carries over between the three tries, so a final 1 proves that only the last,
// with both layer and distance right, painted.
TEST_F(PointerPainting, TheRayKeepsToItsLayersAndItsDistance) {
    engine.Layers().SetName(8, "Face");
    square->SetLayer(8);
    painter->SetRaycastLayers(LayerMask::GetMask({"Default"}).value);
    PointerAt({0.0f, 0.0f, 0.0f}, true);
    PointerAt({0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(paintable->UndoCount(), 0);

    painter->SetRaycastLayers(LayerMask::GetMask({"Face"}).value);
    painter->SetMaxDistance(4.0f);  // the square is 5 below the camera
    PointerAt({0.0f, 0.0f, 0.0f}, true);
    PointerAt({0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(paintable->UndoCount(), 0);

    painter->SetMaxDistance(6.0f);
    PointerAt({0.0f, 0.0f, 0.0f}, true);
    PointerAt({0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(paintable->UndoCount(), 1);
}

TEST_F(PointerPainting, ItsBrushesAreTheListedOnesOrThoseOnItsObjectAndOnlyThoseSwitchedOn) {
    auto* green = GameObject::Create("Green")->AddComponent<SphereBrush>();
    green->SetRadius(0.05f);
    green->SetBlendColor(Color::Green);
    const Vector3 at{0.2f, 0.0f, 0.2f};
    const Texture2D& texture = *paintable->PaintedTexture();
    // The point lands in column 179. Column 187 has its centre about 0.032 away in x, outside the
    // red radius of 0.02 but inside the green one of 0.05.
    const int x = static_cast<int>((at.x + 0.5f) * 256.0f), y = static_cast<int>((at.z + 0.5f) * 256.0f);

    // Default: the red brush beside the painter; the green one elsewhere is not used.
    PointerAt(at, true);
    PointerAt(at, false);
    EXPECT_EQ(Texel(texture, x, y), kRed);
    EXPECT_EQ(Texel(texture, x + 8, y), (Color32{255, 255, 255, 0})) << "beyond the red radius";

    // Both brushes are listed but the red one is off, so this hold adds a single command and the
    // total reaches 2.
    painter->SetBrushes({green, brush});
    brush->SetEnabled(false);
    PointerAt(at, true);
    PointerAt(at, false);
    EXPECT_EQ(Texel(texture, x, y), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(Texel(texture, x + 8, y), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(paintable->UndoCount(), 2);
}

// Three pressed frames separate a warning given once from one repeated each frame.
TEST_F(PointerPainting, WithoutAMainCameraItWarnsOnceAndPaintsNothing) {
    test::LogCapture log(engine);
    camera->gameObject().SetTag("Untagged");
    for (int frame = 0; frame < 3; ++frame)
        PointerAt({0.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(paintable->UndoCount(), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no main camera"));
}

}  // namespace
}  // namespace blush
