/*
 * Checks how a LineRenderer turns its stored points into world positions, bounds, widths and
 * colours. The fixture builds one three-point line on a moved and doubled object, so world-space
 * and local-space readings of the same points differ and can be told apart. The tests then change
 * that line and read it back through its own getters.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::ExpectNear;

class LineRenderers : public ::testing::Test {
protected:
    LineRenderers() {
        GameObject* object = GameObject::Create("Stroke");
        object->transform().SetPosition({0.0f, 0.0f, 5.0f});
        object->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        line = object->AddComponent<LineRenderer>();
        line->SetPositions({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f}});
        line->SetWidth(0.2f, 1.0f);
    }

    Engine engine{test::QuietOptions()};
    test::LogCapture log{engine};
    LineRenderer* line = nullptr;
};

TEST_F(LineRenderers, PointsAreWorldOrLocalAndBoundsHoldTheWidth) {
    ExpectNear(line->WorldPositions()[2], {1.0f, 3.0f, 0.0f});
    ExpectNear(line->bounds().center, {0.5f, 1.5f, 0.0f});
    ExpectNear(line->bounds().extents, {1.0f, 2.0f, 0.5f});  // grown by half the widest width
    // World bounds taken back through the object: (0.5 / 2, 1.5 / 2, (0 - 5) / 2).
    ExpectNear(line->localBounds().center, {0.25f, 0.75f, -2.5f});

    line->SetUseWorldSpace(false);
    // The same point is now scaled by 2 and moved by 5 along z.
    ExpectNear(line->WorldPositions()[2], {2.0f, 6.0f, 5.0f});
    ExpectNear(line->bounds().center, {1.0f, 3.0f, 5.0f});
    ExpectNear(line->localBounds().extents, {0.5f, 1.5f, 0.0f});
}

TEST_F(LineRenderers, WidthAndColourBlendAlongTheLine) {
    line->SetColors(Color::Black, Color::White);
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.6f);
    // Positions past the end clamp to the end width.
    EXPECT_FLOAT_EQ(line->WidthAt(2.0f), 1.0f);
    EXPECT_EQ(line->ColorAt(0.25f), (Color{0.25f, 0.25f, 0.25f, 1.0f}));
}

TEST_F(LineRenderers, IndicesOutsideThePointsAreLoggedAndIgnored) {
    line->SetPosition(1, {7.0f, 7.0f, 7.0f});
    ExpectNear(line->GetPosition(1), {7.0f, 7.0f, 7.0f});
    line->SetPosition(3, {1.0f, 1.0f, 1.0f});
    ExpectNear(line->GetPosition(-1), Vector3::Zero);
    line->SetPositionCount(-2);
    // One error for each of index 3, index -1 and count -2.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(line->PositionCount(), 0);
    ExpectNear(line->bounds().extents, Vector3::Zero);
    line->SetPositionCount(2);
    ExpectNear(line->GetPosition(1), Vector3::Zero);
}

}  // namespace
}  // namespace blush
