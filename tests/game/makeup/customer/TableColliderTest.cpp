#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/flow/EventManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

constexpr const char* kTable = R"(
  {"name": "Table", "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2]}}, {"type": "TableCollider"}]},
  {"name": "Bare", "components": [{"type": "TableCollider"}]})";

bool RayHitsTable() {
    RaycastHit hit;
    return Physics::Raycast(Vector3{0.0f, 5.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}, hit, 10.0f) &&
           hit.gameObject->Name() == "Table";
}

TEST(TableCollider, BlockAndGoalAnimationsTakeTheTableOutOfTheWayOfRays) {
    test::LevelProject project(kTable);
    test::LogCapture log(*project.engine);
    project.EnterLevel();
    EXPECT_TRUE(log.Contains(LogType::Error, "TableCollider on \"Bare\": no collider on its object"));
    EventManager& hub = *EventManager::Instance();
    EXPECT_TRUE(RayHitsTable());
    hub.InvokeStartBlockAnimation();
    EXPECT_FALSE(RayHitsTable());
    hub.InvokeEndBlockAnimation();
    EXPECT_TRUE(RayHitsTable());
    hub.InvokeStartGoalAnimation();
    EXPECT_FALSE(RayHitsTable());
    hub.InvokeEndGoalAnimation();
    EXPECT_FALSE(RayHitsTable());
    hub.InvokeEndBlockAnimation();
    EXPECT_TRUE(RayHitsTable());
}

}  // namespace
}  // namespace blush
