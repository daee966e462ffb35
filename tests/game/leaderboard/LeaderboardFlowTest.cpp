#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/ui/Outline.h"
#include "game/leaderboard/LeaderboardSO.h"
#include "game/leaderboard/SpawnStar.h"
#include "game/flow/InGameUI.h"
#include "tests/game/leaderboard/BoardFixture.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

using test::board::BoardProject;
using test::board::BoardSetup;

// The climb of one showing on the plain board (100 players, stored placements 1 to 100).
struct ClimbCase {
    const char* name;
    int stored;  // -1: the first showing
    int jump;
    const char* strength;
    int r;
    int jumpValue;
    int climb;
    int rows;
    float seconds;
    bool toTop;
    int storedAfter;  // once the animation has finished
};

class LeaderboardClimb : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(LeaderboardClimb, FollowsTheArithmeticAndStoresThePlaceBeforeAnyAnimation) {
    const ClimbCase& c = GetParam();
    BoardSetup setup;
    setup.jump = c.jump;
    setup.strength = c.strength;
    BoardProject board(setup);
    if (c.stored >= 0) board.SetPref("playerPlacement", c.stored);
    board.Enter();
    board.Win(c.r);

    ScrollViewLeaderboard& list = board.List();
    const int place = c.stored >= 0 ? c.stored : 97;
    EXPECT_EQ(board.Pref("playerPlacement"), place);
    EXPECT_EQ(list.jumpValue, c.jumpValue);
    EXPECT_EQ(list.deflectedJumpValue, c.climb);
    EXPECT_EQ(list.totalPlayers, c.rows);
    EXPECT_EQ(list.RowCount(), c.rows);
    EXPECT_FLOAT_EQ(list.duration, c.seconds);
    EXPECT_EQ(list.shouldJumpToOne, c.toTop);
    EXPECT_EQ(board.CardText(), "#" + std::to_string(place));

    // The scroll starts half a second later and stores the new place at once.
    board.project.engine->RunFrames(31);
    EXPECT_EQ(board.Pref("playerPlacement"), place - c.climb);
    EXPECT_EQ(board.CardText(), "#" + std::to_string(place));
    ASSERT_TRUE(board.RunToContinue());
    EXPECT_EQ(board.CardText(), c.toTop ? "#1" : "#" + std::to_string(place - c.climb));
    EXPECT_EQ(board.Pref("playerPlacement"), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardClimb,
    ::testing::Values(ClimbCase{"FirstShowing", -1, 10, "Default", 0, 10, 10, 17, 2.5f, false, 87},
                      ClimbCase{"LessByADeviation", 60, 10, "Default", -20, 10, 8, 15, 2.0f, false, 52},
                      ClimbCase{"MoreByADeviation", 60, 10, "Default", 19, 10, 12, 19, 2.5f, false, 48},
                      ClimbCase{"DeviationRoundsUp", 60, 7, "Default", -20, 7, 6, 13, 1.5f, false, 54},
                      ClimbCase{"ToTheTopFromTwelve", 12, 10, "Default", 0, 10, 9, 15, 2.25f, true, 1000},
                      ClimbCase{"HighStrength", 60, 5, "High", 0, 7, 7, 14, 1.75f, false, 53},
                      ClimbCase{"LowStrength", 60, 10, "Low", 0, 5, 5, 12, 1.25f, false, 55},
                      ClimbCase{"ShortClimb", 60, 4, "Default", 0, 4, 4, 11, 1.0f, false, 56}),
    [](const ::testing::TestParamInfo<ClimbCase>& param) { return param.param.name; });

// Row numbers and names for a placement and a player list.
struct RowsCase {
    const char* name;
    bool leagues;
    int stored;
    int players;
    int league;  // the stored league (leagues Bronze 100, Silver 50)
    std::vector<int> firstNumbers;
    std::string firstName;
};

class LeaderboardRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(LeaderboardRows, CountDownFromTheTopRowAndKeepCountingWhereTheListWraps) {
    const RowsCase& c = GetParam();
    BoardSetup setup;
    setup.leagues = c.leagues;
    setup.players = c.players;
    BoardProject board(setup);
    board.SetPref("playerPlacement", c.stored);
    board.SetPref("CurrentLeague", c.league);
    board.Enter();
    board.Win(0);

    const std::vector<int> numbers = board.RowNumbers();
    ASSERT_GE(numbers.size(), c.firstNumbers.size());
    for (std::size_t i = 0; i < c.firstNumbers.size(); ++i) EXPECT_EQ(numbers[i], c.firstNumbers[i]) << "row " << i;
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] - 1) << "row " << i;
    EXPECT_EQ(board.RowName(0), c.firstName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardRows,
    ::testing::Values(
        // Row 0 is three places below the player: players[P + 2] in list order.
        RowsCase{"PlainInsideTheList", false, 97, 100, 0, {100, 99, 98, 97}, "P99"},
        RowsCase{"PlainPastTheEndOfTheList", false, 99, 100, 0, {102, 101, 100, 99}, "P1"},
        RowsCase{"PlainLargePlacement", false, 1000, 100, 0, {1003, 1002, 1001, 1000, 999}, "P2"},
        RowsCase{"PlainShortList", false, 60, 7, 0, {63, 62, 61, 60}, "P6"},
        // The league system draws names from after the earlier leagues' players.
        RowsCase{"LeagueFirst", true, 40, 200, 0, {43, 42, 41, 40}, "P42"},
        RowsCase{"LeagueSecondShiftsTheNames", true, 40, 200, 1, {43, 42, 41, 40}, "P142"},
        RowsCase{"LeagueNumbersPastTheList", true, 40, 20, 1, {}, "P2"}),
    [](const ::testing::TestParamInfo<RowsCase>& param) { return param.param.name; });

TEST(LeaderboardScroll, TheCardCountsWhileTheListScrollsByTheClimbOneHapticPerFallingUpdate) {
    BoardSetup setup;
    setup.jump = 60;  // several places in a frame at the start of the count
    BoardProject board(setup);
    board.SetPref("playerPlacement", 500);
    board.Enter();
    board.Win(0);  // 500 to 440
    ScrollViewLeaderboard& list = board.List();
    ASSERT_EQ(list.RowCount(), 67);
    EXPECT_EQ(board.RowNumbers().front(), 503);
    EXPECT_EQ(board.RowNumbers().back(), 437);
    const float startY = board.Content().AnchoredPosition().y;
    EXPECT_GT(list.playerRectDif, 0.0f);
    EXPECT_NEAR(startY, 30.0f * list.playerRectDif, 1e-2f);  // f = D / 2
    Haptics::ClearRequests();

    int falls = 0;
    int biggestFall = 0;
    int shown = 500;
    for (int frame = 0; frame < 60 * 5 && !board.Continue().IsInteractable(); ++frame) {
        board.project.engine->Step();
        const int now = std::stoi(board.CardText().substr(1));
        if (now < shown) {
            ++falls;
            biggestFall = std::max(biggestFall, shown - now);
        }
        shown = now;
    }
    EXPECT_EQ(shown, 440);
    EXPECT_GE(biggestFall, 2);
    int haptics = 0;
    for (const std::string& type : Haptics::PlayedTypes()) haptics += type == "RigidImpact";
    EXPECT_EQ(haptics, falls);

    EXPECT_NEAR(board.Content().AnchoredPosition().y, -startY, 1e-2f);
    EXPECT_FALSE(board.InfoShown(3));   // where the card started
    EXPECT_FALSE(board.InfoShown(63));  // where it ends
    EXPECT_TRUE(board.InfoShown(62));
    EXPECT_FALSE(list.MainPlayerLeaderboard->risingImg->ActiveSelf());
    EXPECT_FALSE(list.MainPlayerLeaderboard->playerOutline->Enabled());
    EXPECT_NEAR(board.Card().transform().LocalScale().x, 1.0f, 1e-4f);
    // The burst sits on the screen, outside the list's mask.
    Transform& screen = board.Screen().transform();
    EXPECT_NE(screen.GetChild(screen.ChildCount() - 1)->gameObject().GetComponent<SpawnStar>(), nullptr);
}

TEST(LeaderboardScroll, ToTheTopTheCardRisesTwoPlacesAsTheLeadersSlideDown) {
    BoardProject board(BoardSetup{});
    board.SetPref("playerPlacement", 12);
    board.Enter();
    board.Win(0);
    ScrollViewLeaderboard& list = board.List();
    EXPECT_EQ(board.RowNumbers().front(), 15);
    EXPECT_EQ(board.RowNumbers().back(), 1);
    const float pitch = list.playerRectDif;
    const float startY = board.Content().AnchoredPosition().y;
    EXPECT_NEAR(startY, 4.0f * pitch, 1e-3f);  // f = (D - 1) / 2
    const float cardY = board.Card().mainPlayerRT->AnchoredPosition().y;

    // After the scroll (0.5 s wait, 0.6 s growth, 2.25 s count) the card reads #3.
    board.project.engine->RunFrames(static_cast<int>((0.5 + 0.6 + 2.25) * 60) + 3);
    EXPECT_EQ(board.CardText(), "#3");
    EXPECT_NEAR(board.Content().AnchoredPosition().y, -startY - pitch, 1e-3f);
    EXPECT_FALSE(board.InfoShown(12));
    // Halfway up, the place-2 row has dropped and the leader not yet.
    board.project.engine->RunFrames(61);
    EXPECT_EQ(list.Row(13)->placementInt, 3);
    EXPECT_EQ(list.Row(14)->placementInt, 1);
    ASSERT_TRUE(board.RunToContinue());
    EXPECT_EQ(board.CardText(), "#1");
    EXPECT_EQ(list.Row(13)->placement->text, "#3");
    EXPECT_EQ(list.Row(14)->placement->text, "#2");
    EXPECT_NEAR(board.Card().mainPlayerRT->AnchoredPosition().y, cardY + 2.0f * pitch, 1e-3f);
    EXPECT_EQ(board.Pref("playerPlacement"), 1000);
}

TEST(LeaderboardScreen, RunsBeforeTheSuccessPanelAndTheContinueTapLeadsOn) {
    BoardProject board(BoardSetup{});
    board.Enter();
    EXPECT_FALSE(board.Screen().background->ActiveSelf());
    EXPECT_FALSE(board.Continue().gameObject().ActiveSelf());
    board.Win(0);
    GameObject& success = *board.project.engine->Find("/Canvas/InGameUI")->transform().Find("FullscreenSuccess")->GetGameObject();
    EXPECT_TRUE(board.Screen().background->ActiveSelf());
    EXPECT_FALSE(success.ActiveSelf());
    ASSERT_TRUE(board.RunToContinue());
    EXPECT_NEAR(board.Continue().transform().LocalScale().x, 1.0f, 1e-4f);
    board.project.engine->RunFrames(30);
    EXPECT_FALSE(success.ActiveSelf());  // waits for the tap
    LeaderboardUI& screen = board.Screen();
    screen.OnButtonClick();
    board.project.engine->RunFrames(2);
    EXPECT_FALSE(screen.gameObject().ActiveSelf());
    EXPECT_TRUE(success.ActiveSelf());
}

struct LeagueCase {
    const char* name;
    int storedLeague;
    const char* title;
    int leagueAfter;
    int placeAfter;
};

class LeaderboardLeagues : public ::testing::TestWithParam<LeagueCase> {};

TEST_P(LeaderboardLeagues, TheTopAdvancesToTheNextLeaguesBottomAndWrapsAfterTheLast) {
    const LeagueCase& c = GetParam();
    BoardSetup setup;
    setup.leagues = true;
    setup.players = 200;
    BoardProject board(setup);
    board.SetPref("playerPlacement", 6);
    board.SetPref("CurrentLeague", c.storedLeague);
    board.Enter();
    board.Win(0);
    EXPECT_EQ(board.Title(), c.title);
    EXPECT_TRUE(board.List().shouldJumpToOne);
    ASSERT_TRUE(board.RunToContinue());
    EXPECT_EQ(board.Pref("CurrentLeague"), c.leagueAfter);
    EXPECT_EQ(board.Pref("playerPlacement"), c.placeAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardLeagues,
                         ::testing::Values(LeagueCase{"FirstToSecond", 0, "BRONZE", 1, 48},
                                           LeagueCase{"LastWrapsToFirst", 1, "SILVER", 0, 98},
                                           LeagueCase{"PastTheEndIsTheLast", 7, "SILVER", 0, 98},
                                           LeagueCase{"NegativeIsTheFirst", -3, "BRONZE", 1, 48}),
                         [](const ::testing::TestParamInfo<LeagueCase>& param) { return param.param.name; });

TEST(LeaderboardLeagues, TheLeaguesSizeAndClimbReplaceTheBoardsOwn) {
    BoardSetup setup;
    setup.leagues = true;
    setup.players = 200;
    setup.leagueList = {{"Bronze", 100, 10}, {"Silver", 50, 5}};
    BoardProject board(setup);
    board.SetPref("CurrentLeague", 1);
    board.Enter();
    board.Win(0);
    EXPECT_EQ(board.Pref("playerPlacement"), 47);  // 50 - 7 / 2
    EXPECT_EQ(board.List().jumpValue, 5);
}

TEST(LeaderboardLeagues, AClimbPastTheLimitMakesAtMostTheLimitsRows) {
    BoardSetup setup;
    setup.leagues = true;
    setup.leagueList = {{"Bronze", 2'000'000'000, 2'000'000'000}};
    BoardProject board(setup);
    test::LogCapture capture(*board.project.engine);
    board.SetPref("playerPlacement", 1'000'000);
    board.Enter();
    board.Win(0);
    EXPECT_EQ(board.List().jumpValue, kMostJump);
    EXPECT_EQ(board.List().totalPlayers, kMostJump + 7);
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "data/Leagues.json: Leagues: LeaguesSO.leagues[0].jumpNumber: 2000000000 is past the limit of 1000; using 1000"));
}

// Damaged stored places and player lists: the board still ends and leads on.
struct DamageCase {
    const char* name;
    int stored;
    int players;
};

class LeaderboardDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(LeaderboardDamage, NeverStopsTheWayToTheSuccessPanel) {
    const DamageCase& c = GetParam();
    BoardSetup setup;
    setup.players = c.players;
    BoardProject board(setup);
    board.SetPref("playerPlacement", c.stored);
    board.Enter();
    board.Win(0);
    ASSERT_TRUE(board.RunToContinue());
    board.Screen().OnButtonClick();
    board.project.engine->RunFrames(2);
    EXPECT_TRUE(board.project.engine->Find("/Canvas/InGameUI")->transform().Find("FullscreenSuccess")->GetGameObject()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardDamage,
                         ::testing::Values(DamageCase{"Negative", -5, 100}, DamageCase{"Zero", 0, 100},
                                           DamageCase{"Two", 2, 100}, DamageCase{"Largest", INT_MAX, 100},
                                           DamageCase{"Smallest", INT_MIN, 100}, DamageCase{"OnePlayer", 50, 1},
                                           DamageCase{"NoPlayers", 50, 0}),
                         [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

}  // namespace
}  // namespace blush
