#include <gtest/gtest.h>

#include <string>

#include "game/makeup/outcome/FailManager.h"
#include "game/makeup/outcome/UIController.h"
#include "tests/game/makeup/outcome/OutcomeLevel.h"

namespace blush {
namespace {

const std::string kWorldTexts = test::kOutcome + R"(,
  {"name": "Win", "active": false}, {"name": "Draw", "active": false}, {"name": "Lose", "active": false},
  {"name": "Texts", "components": [{"type": "UIController", "fields": {"win": "/Win", "draw": "/Draw", "lose": "/Lose"}}]})";

class WorldTexts : public ::testing::Test {
protected:
    WorldTexts() : level(kWorldTexts) { level.StartLevel(); }

    bool Shown(const char* path) { return level.Object(path)->ActiveSelf(); }

    test::MakeupLevel level;
};

TEST_F(WorldTexts, AFailedLevelShowsTheLoseObjectExactlyOneSecondAfterTheFailure) {
    level.Frames(10);
    level.Hub().InvokeFailGame();
    EXPECT_TRUE(level.engine().FindObjectOfType<FailManager>()->IsFail());
    level.Frames(59);
    EXPECT_FALSE(Shown("/Lose"));
    level.Frames(1);
    EXPECT_TRUE(Shown("/Lose"));
    EXPECT_FALSE(Shown("/Win"));
    EXPECT_FALSE(Shown("/Draw"));
}

TEST_F(WorldTexts, OpenTextShowsAnyObjectOneSecondLaterAndAMissingOneIsLogged) {
    UIController& texts = *UIController::Instance();
    EXPECT_EQ(texts.Win(), level.Object("/Win"));
    EXPECT_EQ(texts.Draw(), level.Object("/Draw"));
    EXPECT_EQ(texts.Lose(), level.Object("/Lose"));
    texts.OpenText(texts.Win());
    level.Frames(59);
    EXPECT_FALSE(Shown("/Win"));
    level.Frames(1);
    EXPECT_TRUE(Shown("/Win"));
    EXPECT_FALSE(Shown("/Lose"));

    test::LogCapture log(level.engine());
    texts.OpenText(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "UIController on \"Texts\": no object to show"));
}

}  // namespace
}  // namespace blush
