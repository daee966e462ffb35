#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DebugDraw.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Steps frames with DebugDraw hooked into the end of the frame, as the host does, and counts
// the shapes the render step would see.
class DebugShapes : public ::testing::Test {
protected:
    DebugShapes()
        : _end(engine.AddPhaseHandler(FramePhase::EndOfFrame, [] { DebugDraw::EndFrame(); })) {}

    std::vector<std::size_t> Frames(int count) {
        std::vector<std::size_t> seen;
        Subscription render = engine.AddPhaseHandler(
            FramePhase::Render, [&seen] { seen.push_back(DebugDraw::Shapes().size()); });
        engine.RunFrames(count);
        return seen;
    }

    EngineOptions Options() {
        EngineOptions options = test::QuietOptions();
        options.step = 0.25;
        return options;
    }

    Engine engine{Options()};

private:
    Subscription _end;
};

TEST_F(DebugShapes, ShapesLastTheirDurationInGameTime) {
    engine.Step();                                                   // game time 0.25
    DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0});                       // this frame only
    DebugDraw::DrawRay({0, 0, 0}, {0, 2, 0}, Color::Red, 0.5f);      // until 0.75
    DebugDraw::DrawWireSphere({0, 0, 0}, 1.0f, Color::Green, 0.6f);  // until 0.85
    DebugDraw::DrawWireBox({0, 0, 0}, {1, 1, 1}, Quaternion::Identity, Color::Blue, -3.0f);  // as 0
    ASSERT_EQ(DebugDraw::Shapes().size(), 4u);
    const DebugShape& ray = DebugDraw::Shapes()[1];
    EXPECT_EQ(ray.kind, DebugShape::Kind::Line);
    EXPECT_EQ(ray.b, (Vector3{0, 2, 0}));
    EXPECT_EQ(ray.color, Color::Red);
    EXPECT_EQ(DebugDraw::Shapes()[3].kind, DebugShape::Kind::WireBox);

    // Drawn between frames, the one-frame shapes are seen by the next frame (at 0.5); the ray
    // lasts until the end of the frame at 0.75, the sphere until the end of the one at 1.0.
    EXPECT_EQ(Frames(3), (std::vector<std::size_t>{4, 2, 1}));
    EXPECT_TRUE(DebugDraw::Shapes().empty());
}

TEST_F(DebugShapes, ShapesDrawnDuringAFrameAreSeenByItsRenderStep) {
    Subscription update = engine.AddPhaseHandler(FramePhase::Physics, [] {
        DebugDraw::DrawLine({}, {1, 1, 1});
    });
    EXPECT_EQ(Frames(3), (std::vector<std::size_t>{1, 1, 1}));
    update.Reset();
    EXPECT_EQ(Frames(1), (std::vector<std::size_t>{0}));

    DebugDraw::DrawWireSphere({}, 1.0f, Color::White, 100.0f);
    DebugDraw::Clear();
    EXPECT_TRUE(DebugDraw::Shapes().empty());
}

TEST(DebugDrawState, EachEngineKeepsItsOwnShapes) {
    Engine first(test::QuietOptions());
    DebugDraw::DrawLine({}, {1, 0, 0}, Color::White, 10.0f);
    {
        Engine second(test::QuietOptions());
        EXPECT_TRUE(DebugDraw::Shapes().empty());
    }
    EXPECT_EQ(DebugDraw::Shapes().size(), 1u);
}

}  // namespace
}  // namespace blush
