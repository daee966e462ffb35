#include "framework/util/RandomNames.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "framework/util/RandomExtensions.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

bool Contains(std::span<const std::string_view> list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A quiet engine whose generator starts from a fixed seed.
class RandomNamesTest : public ::testing::Test {
protected:
    static EngineOptions Seeded() {
        EngineOptions options = test::QuietOptions();
        options.seed = 20'240'611;
        return options;
    }

    Engine engine{Seeded()};
};

TEST(RandomNames, ListsHaveTheirSizesAndKeepTheGendersApart) {
    EXPECT_EQ(MaleNames().size(), 77u);
    EXPECT_EQ(FemaleNames().size(), 140u);
    EXPECT_EQ(CityNames().size(), 126u);
    EXPECT_EQ(kSurnameInitials, "ABCDEFGHIJKLMNOPQRSTUVXYWZ");
    EXPECT_EQ(MaleNames().front(), "Gabe");
    EXPECT_EQ(MaleNames().back(), "Jason");
    EXPECT_EQ(std::count(MaleNames().begin(), MaleNames().end(), "Alex"), 2);
    EXPECT_EQ(std::count(MaleNames().begin(), MaleNames().end(), "Chris"), 2);
    EXPECT_EQ(std::set<std::string_view>(MaleNames().begin(), MaleNames().end()).size(), 75u);
    EXPECT_EQ(std::set<std::string_view>(FemaleNames().begin(), FemaleNames().end()).size(), 140u);
    EXPECT_EQ(std::set<std::string_view>(CityNames().begin(), CityNames().end()).size(), 126u);
    for (std::string_view name : FemaleNames()) {
        EXPECT_FALSE(Contains(MaleNames(), name)) << name;
        EXPECT_FALSE(name.empty());
    }
}

TEST_F(RandomNamesTest, DefaultsGiveABareNameFromEitherListAtEqualOdds) {
    std::set<std::string> seen;
    int female = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string name = RandomExtensions::GetRandomName();
        const bool isFemale = Contains(FemaleNames(), name);
        ASSERT_TRUE(isFemale || Contains(MaleNames(), name)) << name;
        female += isFemale ? 1 : 0;
        seen.insert(name);
    }
    EXPECT_NEAR(female, 2000, 150);
    EXPECT_EQ(seen.size(), 75u + 140u) << "every distinct name of both lists is drawn";
}

TEST_F(RandomNamesTest, OnlyMaleWithSurnameGivesAMaleNameAndAnInitial) {
    std::set<std::string> names;
    std::set<char> initials;
    for (int i = 0; i < 4000; ++i) {
        const std::string name = RandomExtensions::GetRandomName(true, false, true);
        ASSERT_GE(name.size(), 4u) << name;
        const std::string first = name.substr(0, name.size() - 3);
        const char initial = name[name.size() - 2];
        ASSERT_EQ(name.substr(name.size() - 3, 1), " ") << name;
        ASSERT_EQ(name.back(), '.') << name;
        ASSERT_TRUE(Contains(MaleNames(), first)) << name;
        ASSERT_NE(kSurnameInitials.find(initial), std::string_view::npos) << name;
        names.insert(first);
        initials.insert(initial);
    }
    EXPECT_EQ(names.size(), 75u);
    EXPECT_TRUE(names.count("Brad") && names.count("Jason")) << "the last entries are reachable";
    EXPECT_EQ(initials.size(), 26u);
}

TEST_F(RandomNamesTest, FemaleWithoutRandomGenderGivesOnlyFemaleNames) {
    std::set<std::string> seen;
    for (int i = 0; i < 4000; ++i) {
        const std::string name = RandomExtensions::GetRandomName(false, false, false);
        ASSERT_TRUE(Contains(FemaleNames(), name)) << name;
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 140u);
}

// The draws in their order (gender, name, initial), replayed on a copy of the generator.
TEST_F(RandomNamesTest, NamesFollowTheDrawOrderOfTheGenerator) {
    struct Case {
        bool isOnlyMale;
        bool isRandomGender;
        bool withSurname;
    };
    const Case cases[] = {
        {false, true, false}, {false, true, true}, {true, true, false},   {true, true, true},
        {true, false, false}, {true, false, true}, {false, false, false}, {false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.isOnlyMale << c.isRandomGender << c.withSurname);
        Random replay;
        replay.SetState(engine.Rng().GetState());
        std::map<int, int> genderDraws;
        for (int i = 0; i < 60; ++i) {
            bool male = c.isOnlyMale;
            if (c.isRandomGender) {
                const int gender = replay.Range(0, 2);
                ++genderDraws[gender];
                male = gender == 1;
            }
            const std::span<const std::string_view> list = male ? MaleNames() : FemaleNames();
            std::string expected(
                list[static_cast<std::size_t>(replay.Range(0, static_cast<int>(list.size())))]);
            if (c.withSurname)
                expected += std::string(" ") +
                            kSurnameInitials[static_cast<std::size_t>(replay.Range(0, 26))] + ".";
            ASSERT_EQ(
                RandomExtensions::GetRandomName(c.isOnlyMale, c.isRandomGender, c.withSurname),
                expected)
                << i;
        }
        EXPECT_EQ(engine.Rng().GetState(), replay.GetState());
        if (c.isRandomGender) {
            EXPECT_TRUE(genderDraws[0] > 0 && genderDraws[1] > 0)
                << "both draws of the gender occur";
        }
    }
}

TEST_F(RandomNamesTest, CitiesAreOneUniformDrawOverTheWholeList) {
    Random replay;
    replay.SetState(engine.Rng().GetState());
    std::map<std::string, int> counts;
    for (int i = 0; i < 6300; ++i) {
        const std::string city = RandomExtensions::GetRandomCityName();
        ASSERT_EQ(city, CityNames()[static_cast<std::size_t>(replay.Range(0, 126))]) << i;
        ++counts[city];
    }
    ASSERT_EQ(counts.size(), 126u) << "every city is drawn";
    for (const auto& [city, count] : counts)
        EXPECT_TRUE(count > 20 && count < 85) << city << " " << count;
}

}  // namespace
}  // namespace blush
