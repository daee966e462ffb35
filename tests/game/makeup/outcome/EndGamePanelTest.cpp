#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/flow/EventManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

constexpr const char* kPanel = R"(
  {"name": "EndGame", "components": [{"type": "EndGamePanel"}], "children": [{"name": "Panel"}, {"name": "Other"}]},
  {"name": "Empty", "components": [{"type": "EndGamePanel"}]})";

TEST(EndGamePanel, ItsFirstChildIsHiddenUntilTheWalkOutEnds) {
    test::LevelProject project(kPanel);
    test::LogCapture log(*project.engine);
    project.EnterLevel();
    GameObject& panel = *project.engine->Find("/EndGame")->transform().Find("Panel")->GetGameObject();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(project.engine->Find("/EndGame/Other")->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogType::Error, "EndGamePanel on \"Empty\": no child to show as the panel"));

    EventManager::Instance()->InvokeFailGame();
    EventManager::Instance()->InvokeEndGameStart();
    EXPECT_FALSE(panel.ActiveSelf());
    EventManager::Instance()->InvokeEndGameEnd();
    EXPECT_TRUE(panel.ActiveSelf());
}

}  // namespace
}  // namespace blush
