#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/SimTestSupport.h"
#include "tests/app/autoplay/AutoplayFixture.h"
#include "tests/app/autoplay/ScenarioSupport.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

using namespace test::autoplay;

// Tolerance for timed waits: one frame at 60 frames a second, since an event can only land on a
// frame.
constexpr double kFrame = 1.0 / 60.0;

// The content a scenario plays: the fixture project, or the game's own when it has levels.
enum class Content { Fixture, Game };

class Scenario : public ::testing::TestWithParam<Content> {
protected:
    // A skip here returns before _assets is set, and GoogleTest then does not run the test body,
    // so no scenario sees an empty path.
    void SetUp() override {
        if (GetParam() == Content::Game) {
            if (!GameContentPresent()) GTEST_SKIP() << "the game's assets hold no level with pots and a customer yet";
            _assets = GameAssets();
        } else {
            _fixture = std::make_unique<FixtureProject>();
            _assets = _fixture->Path();
        }
    }

    // Runs `blush sim` on the content from its first scene with a screen probe.
    test::SimRun Sim(const std::string& script, const std::filesystem::path& data = {}) {
        std::vector<std::string> options = {"--assets", _assets.string()};
        // Without a data folder the option is left out altogether; only the test that carries
        // progress from one run to the next passes one.
        if (!data.empty()) options.insert(options.end(), {"--data", data.string()});
        return test::RunScript(script, options, FirstSceneWithProbe());
    }

    std::filesystem::path _assets;
    // Kept as a member so that the project lasts as long as the test reading from _assets. Stays
    // null for the game's own content.
    std::unique_ptr<FixtureProject> _fixture;
};

TEST_P(Scenario, ALevelPlayedWellIsWonAndTheNextLevelIsStored) {
    const LevelPlan plan = PlanOf(_assets, 1, false);
    ASSERT_FALSE(plan.regions.empty());
    const test::SimRun run = Sim(LevelScript(plan, false));
    ASSERT_EQ(run.code, 0) << run.err;

    const std::vector<double> tap = EventTimes(run.trace, "InGameUI.OnLevelStart");
    const std::vector<double> makeUp = EventTimes(run.trace, "StartMakeUp");
    ASSERT_EQ(tap.size(), 1u);
    ASSERT_EQ(makeUp.size(), 1u);
    EXPECT_NEAR(makeUp[0] - tap[0], 4.0, kFrame);

    const std::vector<double> starts = EventTimes(run.trace, "StartScan"), ends = EventTimes(run.trace, "EndScan");
    ASSERT_EQ(starts.size(), plan.regions.size());
    ASSERT_EQ(ends.size(), plan.regions.size());
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(ends[i] - starts[i], 2.5, kFrame) << "region " << i;
    const std::vector<std::string> moves = Matching(run.trace, R"("name":"ChangeCharPosition")");
    ASSERT_EQ(moves.size(), plan.regions.size() - 1);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_NE(moves[i].find("\"args\":[\"" + std::to_string(i + 1) + "\"]"), std::string::npos) << moves[i];
        EXPECT_DOUBLE_EQ(TimeOf(moves[i]), ends[i]);
    }
    EXPECT_TRUE(Matching(run.trace, R"("name":"FailGame")").empty());

    const std::vector<double> endStart = EventTimes(run.trace, "EndGameStart"), endEnd = EventTimes(run.trace, "EndGameEnd");
    ASSERT_EQ(endStart.size(), 1u);
    ASSERT_EQ(endEnd.size(), 1u);
    EXPECT_DOUBLE_EQ(endStart[0], ends.back());
    EXPECT_NEAR(endEnd[0] - endStart[0], 5.0, kFrame);
    const std::vector<std::string> success = Matching(run.trace, R"("name":"Probe.Panel","args":["FullscreenSuccess"])");
    ASSERT_EQ(success.size(), 1u);
    if (plan.leaderboard) {
        // The leaderboard's climb comes first: the first showing stores 97, the climb lowers it.
        const std::vector<std::string> board = Matching(run.trace, R"("name":"LeaderboardController.OnComplete")");
        ASSERT_EQ(board.size(), 1u);
        EXPECT_LT(TimeOf(board[0]), TimeOf(success[0]));
        EXPECT_EQ(Matching(run.trace, R"("key":"playerPlacement","value":"97")").size(), 1u);
    }
    EXPECT_EQ(Matching(run.trace, R"("key":"CurrentLevel","value":"2")").size(), 1u);
}

TEST_P(Scenario, AFarOffColourFailsTheLevelAndLeavesTheProgress) {
    // The last argument picks the pot with the lowest predicted accuracy. The failing script stops
    // after the first region, hence the single scan expected below.
    const LevelPlan plan = PlanOf(_assets, 1, true);
    ASSERT_FALSE(plan.regions.empty());
    const test::SimRun run = Sim(LevelScript(plan, true));
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<double> ends = EventTimes(run.trace, "EndScan"), fails = EventTimes(run.trace, "FailGame");
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_DOUBLE_EQ(fails[0], ends[0]);
    EXPECT_TRUE(Matching(run.trace, R"("name":"ChangeCharPosition")").empty());
    EXPECT_EQ(Matching(run.trace, R"("name":"LevelManager.LevelFail")").size(), 1u);
    EXPECT_EQ(Matching(run.trace, R"("name":"Probe.Panel","args":["FullscreenFail"])").size(), 1u);
    // The key is matched without a value, so any trace line that names it fails the test, whatever
    // was stored.
    EXPECT_TRUE(Matching(run.trace, R"("key":"CurrentLevel")").empty());
    EXPECT_TRUE(Matching(run.trace, R"("key":"ReachedLevel")").empty());
}

TEST_P(Scenario, ASecondRunWithTheSameDataStartsAtTheStoredLevel) {
    // Shared by both runs and declared before them, so the progress written by the first is still
    // there for the second.
    const test::TempFolder data;
    const test::SimRun first = Sim(LevelScript(PlanOf(_assets, 1, false), false), data.Path());
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(Matching(first.trace, R"("key":"CurrentLevel","value":"2")").size(), 1u);

    const test::SimRun second = Sim("wait 3\nframes 3\n", data.Path());
    ASSERT_EQ(second.code, 0) << second.err;
    // Only the scene name of the level 2 plan is used; the second run plays nothing and just waits
    // for the start-up load and its caption.
    const std::string scene = PlanOf(_assets, 2, false).scene;
    EXPECT_EQ(Matching(second.trace, "\"name\":\"" + scene + "\",\"op\":\"loaded\"").size(), 1u) << scene;
    EXPECT_EQ(Matching(second.trace, R"("name":"Probe.Caption","args":["LEVEL 2"])").size(), 1u);
}

// The generator gives readable test name endings in place of the default indices. GoogleTest
// requires them to be unique.
INSTANTIATE_TEST_SUITE_P(Autoplay, Scenario, ::testing::Values(Content::Fixture, Content::Game),
                         [](const ::testing::TestParamInfo<Content>& content) {
                             return content.param == Content::Fixture ? "Fixture" : "GameContent";
                         });

}  // namespace
}  // namespace blush
