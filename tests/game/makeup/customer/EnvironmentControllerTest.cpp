#include <gtest/gtest.h>

#include <string>

#include "game/flow/EventManager.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

constexpr const char* kSets = R"(
  {"name": "MakeUpSet"}, {"name": "EndSet", "active": false},
  {"name": "Confetti", "active": false}, {"name": "Sparkles", "active": false},
  {"name": "Environment", "components": [{"type": "EnvironmentController", "fields": {
    "_envs": ["/MakeUpSet", "/EndSet"], "_particles": ["/Confetti", "/Sparkles"]}}]})";

class Sets : public ::testing::Test {
protected:
    explicit Sets(const std::string& scene = kSets) : project(scene) { project.EnterLevel(); }

    // Whether the root object of that name is shown.
    bool Shown(const char* name) {
        for (const auto& root : project.engine->ActiveScene()->Roots()) {
            if (root->Name() == name) return root->ActiveSelf();
        }
        return false;
    }
    EventManager& Hub() { return *EventManager::Instance(); }

    test::LevelProject project;
};

TEST_F(Sets, TheEndOfTheLevelSwapsTheMakeUpSetForTheEndSet) {
    Hub().InvokeEndGameStart();
    EXPECT_FALSE(Shown("MakeUpSet"));
    EXPECT_TRUE(Shown("EndSet"));
    EXPECT_FALSE(Shown("Confetti"));
    EXPECT_FALSE(Shown("Sparkles"));
}

TEST_F(Sets, ASuccessShowsEveryCelebrationEffect) {
    Hub().InvokeSuccessGame();
    EXPECT_TRUE(Shown("Confetti"));
    EXPECT_TRUE(Shown("Sparkles"));
    EXPECT_TRUE(Shown("MakeUpSet"));
    EXPECT_FALSE(Shown("EndSet"));
}

class OneSet : public Sets {
protected:
    OneSet() : Sets(R"({"name": "MakeUpSet"},
      {"name": "Environment", "components": [{"type": "EnvironmentController", "fields": {"_envs": ["/MakeUpSet"]}}]})") {}
};

TEST_F(OneSet, AMissingEndSetIsLoggedAndTheMakeUpSetStillGoes) {
    test::LogCapture log(*project.engine);
    Hub().InvokeEndGameStart();
    EXPECT_FALSE(Shown("MakeUpSet"));
    EXPECT_TRUE(log.Contains(LogType::Error, "EnvironmentController on \"Environment\": _envs needs"));
}

}  // namespace
}  // namespace blush
