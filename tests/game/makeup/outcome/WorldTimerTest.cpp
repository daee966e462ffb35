#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/flow/EventManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

constexpr const char* kTimer = R"(
  {"name": "Timer", "components": [
    {"type": "TweenAnimation", "fields": {"animationType": "Move", "endValue": [0, 5, 0], "duration": 1, "ease": "Linear"}},
    {"type": "WorldTimer"}]},
  {"name": "Bare", "components": [{"type": "WorldTimer"}]})";

TEST(WorldTimer, ItsAnimationWaitsForTheFailureAndThenPlays) {
    test::LevelProject project(kTimer);
    test::LogCapture log(*project.engine);
    project.EnterLevel();
    Transform& timer = project.engine->Find("/Timer")->transform();
    EXPECT_TRUE(log.Contains(LogType::Error, "WorldTimer on \"Bare\": no TweenAnimation on its object"));

    project.engine->RunFrames(120);
    EXPECT_EQ(timer.Position(), Vector3::Zero);
    EventManager::Instance()->InvokeFailGame();
    project.engine->RunFrames(30);
    EXPECT_NEAR(timer.Position().y, 2.5f, 1e-3f);
    project.engine->RunFrames(30);
    EXPECT_EQ(timer.Position(), (Vector3{0.0f, 5.0f, 0.0f}));
}

}  // namespace
}  // namespace blush
