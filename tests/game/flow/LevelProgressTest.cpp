#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PublisherAnalytics.h"
#include "engine/platform/PublisherParameters.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerPrefKeys.h"
#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

using Kind = PublisherAnalytics::Kind;

class LevelProgress : public ::testing::Test {
protected:
    // Writes by key name and not through PlayerPrefKeys, so the key strings are part of what is
    // tested.
    void Stored(int current, int reached) {
        project.engine->Settings().SetInt("CurrentLevel", current);
        project.engine->Settings().SetInt("ReachedLevel", reached);
    }
    // The list must not be empty, so call this only after something has been reported. Each call
    // looks at the newest entry again, so it moves on as the test does.
    const PublisherAnalytics::Call& LastReport() const { return PublisherAnalytics::Calls().back(); }

    test::LevelProject project;
};

TEST_F(LevelProgress, AFreshInstallIsAtLevelOneOfLeagueZero) {
    EXPECT_EQ(PlayerPrefKeys::CurrentLevel(), 1);
    EXPECT_EQ(PlayerPrefKeys::ReachedLevel(), 1);
    EXPECT_EQ(PlayerPrefKeys::CurrentLeague(), 0);
}

TEST_F(LevelProgress, CompletingTheFrontierLevelUnlocksAndSelectsTheNext) {
    Stored(3, 3);
    LevelManager::StartLevel();
    EXPECT_EQ(LastReport().kind, Kind::LevelStarted);
    EXPECT_EQ(LastReport().level, 3);
    // Current and reached are both 3 here, so the completion raises both to 4, while the report
    // still names the level just finished, 3.
    LevelManager::InitLevelComplete();
    EXPECT_EQ(LastReport().kind, Kind::LevelCompleted);
    EXPECT_EQ(LastReport().level, 3);
    EXPECT_FALSE(LastReport().parameters.has_value());
    EXPECT_EQ(project.Pref("CurrentLevel"), 4);
    EXPECT_EQ(project.Pref("ReachedLevel"), 4);
}

TEST_F(LevelProgress, StoredLevelsOutsideTheirRangeAreClampedAndTheLastLevelDoesNotWrap) {
    test::LogCapture capture(*project.engine);
    for (const auto& [stored, read] : std::vector<std::pair<int, int>>{
             {-5, 1}, {0, 1}, {2147483647, PlayerPrefKeys::kMostLevel}, {-2147483647 - 1, 1}}) {
        Stored(stored, stored);
        EXPECT_EQ(PlayerPrefKeys::CurrentLevel(), read) << stored;
        EXPECT_EQ(project.Pref("CurrentLevel"), read) << "stored back";
        EXPECT_EQ(PlayerPrefKeys::ReachedLevel(), read) << stored;
    }
    EXPECT_TRUE(capture.Contains(LogType::Warning, "CurrentLevel outside 1 to 2147483646"));

    Stored(PlayerPrefKeys::kMostLevel, PlayerPrefKeys::kMostLevel);
    LevelManager::StartLevel();
    LevelManager::InitLevelComplete();
    EXPECT_EQ(project.Pref("CurrentLevel"), PlayerPrefKeys::kMostLevel);
    EXPECT_EQ(project.Pref("ReachedLevel"), PlayerPrefKeys::kMostLevel);
}

TEST_F(LevelProgress, ReplayingAnEarlierLevelMovesOnlyTheCurrentLevel) {
    Stored(3, 7);
    LevelManager::StartLevel();
    EXPECT_EQ(LastReport().level, 7);  // the start reports the reached level
    // Level 3 is finished with 7 already reached: the current level goes to 4 and the reached one
    // stays at 7. The completion reports 3, the level played, and carries the score, which a
    // completion without a score leaves out altogether.
    LevelManager::InitLevelComplete(85);
    EXPECT_EQ(LastReport().level, 3);
    ASSERT_TRUE(LastReport().parameters.has_value());
    EXPECT_EQ(LastReport().parameters->GetInt("score"), 85);
    EXPECT_EQ(project.Pref("CurrentLevel"), 4);
    EXPECT_EQ(project.Pref("ReachedLevel"), 7);
}

TEST_F(LevelProgress, AFailureReportsTheReachedLevelAndChangesNothingStored) {
    Stored(2, 5);
    LevelManager::StartLevel();
    EXPECT_TRUE(LevelManager::IsLevelPlaying());
    LevelManager::InitLevelFail();
    EXPECT_FALSE(LevelManager::IsLevelPlaying());
    EXPECT_EQ(LastReport().kind, Kind::LevelFailed);
    EXPECT_EQ(LastReport().level, 5);
    EXPECT_EQ(project.Pref("CurrentLevel"), 2);
    EXPECT_EQ(project.Pref("ReachedLevel"), 5);
}

TEST_F(LevelProgress, EachProgressWriteLogsItsLineBeforeTheValueIsStored) {
    std::vector<std::string> seen;
    auto subscription = project.engine->Log().AddListener([&](const LogMessage& line) {
        // The preference is read while the line is being logged, which reveals whether the write
        // has happened yet. The fallback of -1 means that nothing is stored.
        seen.push_back(line.text + " | stored " + std::to_string(project.Pref("CurrentLevel", -1)));
    });
    PlayerPrefKeys::SetCurrentLevel(9);
    PlayerPrefKeys::SetCurrentLeague(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "-----> CurrentLevel Set :  9 | stored -1");
    // The listener reads CurrentLevel for every line, so the league's line shows the 9 that the
    // previous setter has stored by then.
    EXPECT_EQ(seen[1], "-----> CurrentLeague Set :  2 | stored 9");
    EXPECT_EQ(project.Pref("CurrentLeague"), 2);
}

}  // namespace
}  // namespace blush
