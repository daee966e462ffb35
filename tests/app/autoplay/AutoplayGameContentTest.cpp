/*
 * Plays six levels of the game's own assets with the bot, once at full skill and once at low
 * skill. Full skill must win every level with at least 80 in each region, and low skill must lose
 * at least one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/host/AutoplayCommand.h"
#include "tests/app/autoplay/AutoplayFixture.h"

namespace blush {
namespace {

AutoplayRun PlayGame(float skill) {
    AutoplayOptions options;
    options.assetsFolder = test::autoplay::GameAssets();
    options.levels = 6;
    options.skill = skill;
    options.echoLog = false;
    std::ostringstream out, err;
    AutoplayRun run = RunAutoplay(options, out, err);
    // The stream ends with this function, so the printed lines are added to the message that the
    // failed assertion shows.
    if (run.exitCode != kAutoplayPlayed) run.message += "\n" + out.str();
    return run;
}

class AutoplayGameContent : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so missing content is reported as
        // skipped, not failed.
        if (!test::autoplay::GameContentPresent()) GTEST_SKIP() << "the game's assets hold no level with pots and a customer yet";
    }
};

TEST_F(AutoplayGameContent, AtFullSkillEveryRegionOfSixLevelsScoresEightyOrMore) {
    const AutoplayRun run = PlayGame(1.0f);
    ASSERT_EQ(run.exitCode, kAutoplayPlayed) << run.message;
    ASSERT_EQ(run.levels.size(), 6u);
    for (const AutoplayLevelResult& level : run.levels) {
        EXPECT_TRUE(level.won) << "level " << level.level;
        for (const AutoplayRegionResult& region : level.regions)
            EXPECT_GE(region.accuracy, 80) << "level " << level.level << " " << EnumText(region.type);
    }
}

TEST_F(AutoplayGameContent, AtLowSkillAtLeastOneOfSixLevelsFails) {
    const AutoplayRun run = PlayGame(0.2f);
    ASSERT_EQ(run.exitCode, kAutoplayPlayed) << run.message;
    ASSERT_EQ(run.levels.size(), 6u);
    int failed = 0;
    for (const AutoplayLevelResult& level : run.levels) failed += level.won ? 0 : 1;
    EXPECT_GE(failed, 1);
}

}  // namespace
}  // namespace blush
