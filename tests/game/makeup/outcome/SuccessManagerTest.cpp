#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/makeup/outcome/FailManager.h"
#include "game/makeup/outcome/SuccessManager.h"
#include "tests/game/makeup/outcome/OutcomeLevel.h"

namespace blush {
namespace {

class Outcome : public ::testing::Test {
protected:
    Outcome() : level(test::kOutcome) {
        LevelManager::LevelComplete().Add([this] { ++completions; });
        LevelManager::LevelFail().Add([this] { ++failures; });
        level.StartLevel();
    }

    bool Shown(const char* panel) { return level.Object(std::string("/Canvas/InGameUI/") + panel)->ActiveSelf(); }
    FailManager& Fail() { return *level.engine().FindObjectOfType<FailManager>(); }
    SuccessManager& Success() { return *SuccessManager::Instance(); }
    Text& SuccessText() { return *level.Object("/RatingCanvas/SuccessText")->GetComponent<Text>(); }

    test::MakeupLevel level;
    int completions = 0;
    int failures = 0;
};

// The outcome events of a level, in order, with time between them for the haptic lock to end.
struct OutcomeCase {
    const char* name;
    std::vector<std::string> events;
    bool won;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class OneOutcome : public Outcome, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OneOutcome, OnlyTheFirstOutcomeCountsWithItsOwnHaptic) {
    for (const std::string& event : GetParam().events) {
        if (event == "EndGameEnd") level.Hub().InvokeEndGameEnd();
        if (event == "FailGame") level.Hub().InvokeFailGame();
        level.Frames(30);
    }
    const bool won = GetParam().won;
    EXPECT_EQ(completions, won ? 1 : 0);
    EXPECT_EQ(failures, won ? 0 : 1);
    EXPECT_EQ(Shown("FullscreenSuccess"), won);
    EXPECT_EQ(Shown("FullscreenFail"), !won);
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{won ? "Success" : "Failure"});
    EXPECT_EQ(Success().IsSuccess(), won);
    EXPECT_EQ(Fail().IsFail(), !won);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OneOutcome,
    ::testing::Values(OutcomeCase{"Won", {"EndGameEnd"}, true},
                      OutcomeCase{"WonThenFailed", {"EndGameEnd", "FailGame"}, true},
                      OutcomeCase{"WonTwice", {"EndGameEnd", "EndGameEnd"}, true},
                      OutcomeCase{"Failed", {"FailGame"}, false},
                      OutcomeCase{"FailedThenWon", {"FailGame", "EndGameEnd"}, false},
                      OutcomeCase{"FailedTwice", {"FailGame", "FailGame"}, false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.name); });

TEST_F(Outcome, TheSuccessTextStartsInvisible) {
    EXPECT_EQ(SuccessText().color, (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(SuccessText().gameObject().ActiveSelf());
}

TEST(SuccessRating, ComesFromTheDistanceOfThePass) {
    struct Case {
        float distance;
        SuccessEnum rating;
    };
    for (const Case& c : {Case{0.0f, SuccessEnum::High}, Case{0.99f, SuccessEnum::High}, Case{1.0f, SuccessEnum::Medium},
                          Case{1.44f, SuccessEnum::Medium}, Case{1.45f, SuccessEnum::Low}, Case{7.0f, SuccessEnum::Low}}) {
        EXPECT_EQ(SuccessManager::RatingForDistance(c.distance), c.rating) << c.distance;
    }
}

// A rating's words and tint, as the player reads them.
struct RatingCase {
    SuccessEnum rating;
    std::set<std::string> words;
    Color32 tint;
};

void PrintTo(const RatingCase& c, std::ostream* out) {
    *out << EnumText(c.rating);
}

class RatingPresentation : public Outcome, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingPresentation, ShowsAWordOfTheRatingTintedWithAMediumHaptic) {
    const RatingCase& c = GetParam();
    GameObject* emoji = level.Object("/Emoji");
    Success().ShowRating(c.rating);
    EXPECT_TRUE(emoji->IsDestroyed());
    EXPECT_TRUE(SuccessText().gameObject().ActiveSelf());
    EXPECT_EQ(c.words.count(SuccessText().text), 1u) << SuccessText().text;
    EXPECT_EQ(SuccessText().color, c.tint.ToColor());
    EXPECT_EQ(Haptics::PlayedTypes(), std::vector<std::string>{"MediumImpact"});
    EXPECT_EQ(Success().LastRating(), c.rating);

    std::set<std::string> shown;
    for (int i = 0; i < 300; ++i) {
        Success().ShowRating(c.rating);
        shown.insert(SuccessText().text);
    }
    EXPECT_EQ(shown, c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Ratings, RatingPresentation,
    ::testing::Values(RatingCase{SuccessEnum::Low, {"NOT BAD", "ALMOST", "FINE"}, {205, 133, 63, 255}},
                      RatingCase{SuccessEnum::Medium,
                                 {"GOOD JOB!", "GOOD!", "SUPER MOVE!", "NICE!", "PRETTY!", "FINE JOB!"},
                                 {211, 211, 211, 255}},
                      RatingCase{SuccessEnum::High, {"EXCELLENT", "FANTASTIC!!!", "MARVELOUS!!!"}, {255, 223, 0, 255}}),
    [](const ::testing::TestParamInfo<RatingCase>& param) { return std::string(EnumText(param.param.rating)); });

TEST_F(Outcome, TheMediumListHoldsGoodTwiceSoItIsDrawnTwiceAsOften) {
    const std::vector<std::string>& words = Success().GraduationTexts(SuccessEnum::Medium);
    EXPECT_EQ(words.size(), 7u);
    EXPECT_EQ(std::count(words.begin(), words.end(), "GOOD!"), 2);
}

TEST_F(Outcome, TheRatingTextRisesFadesAndEndsInvisibleWhite) {
    Transform& placement = SuccessText().transform();
    const float startY = placement.LocalPosition().y;
    Success().ShowRating(SuccessEnum::High);
    level.Frames(15);  // the rise takes 0.25 s
    EXPECT_NEAR(placement.LocalPosition().y, startY + 150.0f, 1e-3f);
    EXPECT_EQ(SuccessText().color.a, 1.0f);
    EXPECT_EQ(SuccessText().color, (Color32{255, 223, 0, 255}.ToColor()));
    level.Frames(45);  // the fall and most of the fade
    EXPECT_NEAR(placement.LocalPosition().y, startY, 1e-3f);
    EXPECT_GT(SuccessText().color.a, 0.0f);
    EXPECT_LT(SuccessText().color.a, 1.0f);
    level.Frames(31);
    EXPECT_EQ(SuccessText().color, (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_NEAR(placement.LocalPosition().y, startY, 1e-3f);

    Success().HealthTextSequenceSet();
    level.Frames(15);
    EXPECT_NEAR(placement.LocalPosition().y, startY + 150.0f, 1e-3f);
    EXPECT_EQ(SuccessText().color.a, 1.0f);
}

// The rating sequence is kept paused between ratings and never steps, so only its owner can
// end it: a level's manager that left it behind would leave one more live sequence per level.
TEST_F(Outcome, DestroyingTheManagerEndsItsKeptRatingSequence) {
    TweenManager& tweens = TweenManager::Current();
    level.Frames(2);
    const std::size_t live = tweens.ActiveCount();
    level.engine().DestroyImmediate(&Success().gameObject());
    level.Frames(2);
    EXPECT_EQ(tweens.ActiveCount(), live - 1);
}

TEST_F(Outcome, APassIsRatedByItsDistanceFromThePlayerAndAnnounced) {
    std::vector<SuccessEnum> announced;
    level.Hub().PassedSuccess.Add([&](GameObject*, SuccessEnum rating) { announced.push_back(rating); });
    GameObject* passed = GameObject::Create("Passed");
    passed->transform().SetPosition({1.2f, 0.0f, 0.0f});
    Success().OnPassed(passed);
    EXPECT_EQ(announced, std::vector<SuccessEnum>{SuccessEnum::Medium});
    EXPECT_EQ(Success().GraduationTexts(SuccessEnum::Medium).size(), 7u);
    EXPECT_EQ(Success().LastRating(), SuccessEnum::Medium);
    EXPECT_TRUE(SuccessText().gameObject().ActiveSelf());
}

}  // namespace
}  // namespace blush
