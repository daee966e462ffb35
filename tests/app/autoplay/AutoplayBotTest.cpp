/*
 * Plays whole games with the autoplay bot on small generated projects and checks the results, the
 * printed lines and the trace. PlayOn turns its arguments into options, runs the bot to its end
 * and returns the run together with the text of both streams. The tests vary the skill, the seed
 * and the data folder, and compare each level's outcome with the stored level that the next
 * attempt starts from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "tests/app/SimTestSupport.h"
#include "tests/app/autoplay/AutoplayFixture.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

using test::autoplay::FixtureProject;

struct Played {
    AutoplayRun run;
    std::string out;
    std::string err;
};

// An empty trace path becomes an empty traceFile option. The log echo is off, which keeps log
// lines out of the output that the tests count and compare.
Played PlayOn(const std::filesystem::path& assets, int levels, float skill, std::uint32_t seed,
              const std::filesystem::path& data = {}, const std::filesystem::path& trace = {}) {
    AutoplayOptions options;
    options.traceFile = trace.string();
    options.assetsFolder = assets;
    options.dataFolder = data;
    options.levels = levels;
    options.skill = skill;
    options.seed = seed;
    options.echoLog = false;
    std::ostringstream out, err;
    Played played;
    played.run = RunAutoplay(options, out, err);
    played.out = out.str();
    played.err = err.str();
    return played;
}

// Whether a line reads "level <level> <region type> accuracy <0..100>".
bool IsRegionLine(const std::string& line, int level) {
    for (const char* type : {"Lips", "Cheek", "Eyes", "Nails", "Hair"}) {
        const std::string head = "level " + std::to_string(level) + " " + type + " accuracy ";
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test.
        if (line.rfind(head, 0) != 0) continue;
        const std::string number = line.substr(head.size());
        // The checks run in this order because stoi throws on text that isn't a number and on
        // values too large for an int. For "level 1 Lips accuracy 87" the rest is "87", which
        // passes; "101" passes the length and digit checks but fails the last one. The cast is
        // needed because isdigit is undefined for negative char values.
        return !number.empty() && number.size() <= 3 &&
               std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
               std::stoi(number) <= 100;
    }
    return false;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AutoplayBot, AtFullSkillItWinsEveryRegionWithEightyOrMoreAndPrintsWhatItSaw) {
    const FixtureProject project;
    const Played played = PlayOn(project.Path(), 2, 1.0f, 0);
    // The run must have ended normally before its levels are indexed, so this stops the test and
    // shows the bot's messages.
    ASSERT_EQ(played.run.exitCode, kAutoplayPlayed) << played.err;
    ASSERT_EQ(played.run.levels.size(), 2u);
    for (const AutoplayLevelResult& level : played.run.levels) {
        EXPECT_TRUE(level.won) << level.level;
        EXPECT_EQ(level.storedLevel, level.level + 1);
        for (const AutoplayRegionResult& region : level.regions) EXPECT_GE(region.accuracy, 80) << EnumText(region.type);
    }
    EXPECT_EQ(played.run.levels[0].regions.size(), 3u);  // lips, cheeks (red and orange), eyes (blue and purple)
    EXPECT_EQ(played.run.levels[1].regions.size(), 2u);  // lips (red and purple), nails (orange and yellow)

    const std::vector<std::string> lines = Lines(played.out);
    // Level 1 prints three region lines and a result, level 2 prints two region lines and a
    // result, which makes seven. The results are therefore at indices 3 and 6.
    ASSERT_EQ(lines.size(), 7u) << played.out;
    for (const std::size_t i : {0u, 1u, 2u}) EXPECT_TRUE(IsRegionLine(lines[i], 1)) << lines[i];
    for (const std::size_t i : {4u, 5u}) EXPECT_TRUE(IsRegionLine(lines[i], 2)) << lines[i];
    EXPECT_EQ(lines[3], "level 1 won, stored level 2");
    EXPECT_EQ(lines[6], "level 2 won, stored level 3");
}

TEST(AutoplayBot, WithoutAHintOverlayItTakesTheTargetTheOverlayWouldShow) {
    test::autoplay::FixtureContent content;
    // This leaves the WarningManager out of the level scenes, so no overlay blinks and the bot has
    // to find the target itself.
    content.hints = false;
    const FixtureProject project(content);
    const Played played = PlayOn(project.Path(), 1, 1.0f, 0);
    ASSERT_EQ(played.run.exitCode, kAutoplayPlayed) << played.err;
    ASSERT_EQ(played.run.levels.size(), 1u);
    EXPECT_TRUE(played.run.levels[0].won);
    for (const AutoplayRegionResult& region : played.run.levels[0].regions) EXPECT_GE(region.accuracy, 80);
}

TEST(AutoplayBot, AtLowSkillItFailsSomeOfSixLevelsAndRetriesTheFailedOne) {
    const FixtureProject project;
    // The fixture has two level scenes, so six attempts also go round the cycle of scenes.
    const Played played = PlayOn(project.Path(), 6, 0.2f, 0);
    ASSERT_EQ(played.run.exitCode, kAutoplayPlayed) << played.err;
    ASSERT_EQ(played.run.levels.size(), 6u);
    int failed = 0;
    for (std::size_t i = 0; i < played.run.levels.size(); ++i) {
        const AutoplayLevelResult& level = played.run.levels[i];
        // A win moves the stored level up by one and a loss leaves it. After losing level 3, for
        // example, the stored level stays 3 and the next attempt must report level 3 again.
        EXPECT_EQ(level.storedLevel, level.won ? level.level + 1 : level.level);
        if (i > 0) {
            EXPECT_EQ(level.level, played.run.levels[i - 1].storedLevel);
        }
        if (level.won) continue;
        ++failed;
        ASSERT_FALSE(level.regions.empty());
        // The region that lost the level is the last one recorded, and its accuracy is below 20.
        EXPECT_LT(level.regions.back().accuracy, 20);
    }
    EXPECT_GE(failed, 1);
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    const FixtureProject project;
    const test::TempFolder traces;
    const Played first = PlayOn(project.Path(), 2, 0.5f, 11, {}, traces.Path() / "first.jsonl");
    const Played again = PlayOn(project.Path(), 2, 0.5f, 11, {}, traces.Path() / "again.jsonl");
    // The run with another seed needs no trace, since the printed accuracies alone must already
    // differ.
    const Played other = PlayOn(project.Path(), 2, 0.5f, 12);
    ASSERT_EQ(first.run.exitCode, kAutoplayPlayed) << first.err;
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
    const std::vector<std::string> trace = test::ReadLines(traces.Path() / "first.jsonl");
    // Two empty or nearly empty traces would also be equal, so the length is checked before the
    // comparison.
    EXPECT_GT(trace.size(), 100u);
    EXPECT_EQ(trace, test::ReadLines(traces.Path() / "again.jsonl"));
}

TEST(AutoplayBot, ASecondRunWithTheSameDataGoesOnFromTheStoredLevel) {
    const FixtureProject project;
    const test::TempFolder data;
    // Both runs share this data folder, which carries the stored level from one to the other. The
    // second run again plays one level, yet must report level 2.
    const Played first = PlayOn(project.Path(), 1, 1.0f, 0, data.Path());
    ASSERT_EQ(first.run.exitCode, kAutoplayPlayed) << first.err;
    EXPECT_EQ(Lines(first.out).back(), "level 1 won, stored level 2");
    const Played second = PlayOn(project.Path(), 1, 1.0f, 0, data.Path());
    ASSERT_EQ(second.run.exitCode, kAutoplayPlayed) << second.err;
    ASSERT_EQ(second.run.levels.size(), 1u);
    EXPECT_EQ(second.run.levels[0].level, 2);
    EXPECT_EQ(Lines(second.out).back(), "level 2 won, stored level 3");
}

}  // namespace
}  // namespace blush
