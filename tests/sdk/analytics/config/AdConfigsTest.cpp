/*
 * Checks how ad configuration text is parsed, how remote settings override its interstitial
 * values, and what remains when a text cannot be used. The tests work through static functions of
 * AdConfigs and RemoteConfigs, so each test, and each row of the override table, first creates its
 * own SdkEngine to begin with nothing loaded. Where both sources are used, the remote settings go
 * in before the ad configuration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/analytics/config/AdConfigs.h"
#include "sdk/analytics/config/RemoteConfigs.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

// The "unknown" member must not stop the parse, and the entry with an empty value list still
// counts, which is why two network ids are expected.
constexpr const char* kAdConfig = R"({"network_ids":[{"key":"banner","value":["b-1","b-2"]},{"key":"inter","value":[]}],
    "interstitial_logic":{"is_first_level_on":true,"time_interval":45.5,"level_frequency":3},"unknown":{"x":[1]}})";

TEST(AdConfigs, ParsesTheAdConfiguration) {
    test::SdkEngine sdk;
    EXPECT_EQ(AdConfigs::ADConfigData(), nullptr);
    EXPECT_EQ(AdConfigs::interLogic(), nullptr);
    EXPECT_EQ(AdConfigs::NetworkIds(), nullptr);
    AdConfigs::SetAdConfigs(kAdConfig);
    ASSERT_NE(AdConfigs::NetworkIds(), nullptr);
    ASSERT_EQ(AdConfigs::NetworkIds()->size(), 2u);
    EXPECT_EQ((*AdConfigs::NetworkIds())[0].key, "banner");
    EXPECT_EQ((*AdConfigs::NetworkIds())[0].value, (std::vector<std::string>{"b-1", "b-2"}));
    ASSERT_NE(AdConfigs::interLogic(), nullptr);
    EXPECT_TRUE(AdConfigs::interLogic()->is_first_level_on);
    EXPECT_EQ(AdConfigs::interLogic()->time_interval, 45.5);
    EXPECT_EQ(AdConfigs::interLogic()->level_frequency, 3);
    // Comparing addresses shows that interLogic points into the held configuration and not at a
    // separate copy.
    EXPECT_EQ(&AdConfigs::ADConfigData()->interstitial_logic, AdConfigs::interLogic());
}

struct OverrideCase {
    const char* label;
    std::string remote;  // JSON array text of remote settings
    std::string ad;      // ad configuration
    bool firstLevelOn;
    double timeInterval;
    std::int32_t levelFrequency;
};

TEST(AdConfigs, RemoteKeysOverrideTheInterstitialLogic) {
    const std::string off = R"({"interstitial_logic":{"is_first_level_on":false,"time_interval":10,"level_frequency":2}})";
    const std::string on = R"({"interstitial_logic":{"is_first_level_on":true,"time_interval":10,"level_frequency":2}})";
    // The flag can only be switched on remotely: "true" over off gives true, but "false" over on
    // stays true. A number replaces the ad value only if it converts and is not zero, so "2.5"
    // replaces 10 while "0" and "soon" both leave 10.
    const std::vector<OverrideCase> cases = {
        {"no remote keys", "[]", off, false, 10.0, 2},
        {"remote switches it on", R"([{"key":"is_first_level_on","value":"true"}])", off, true, 10.0, 2},
        {"remote false never switches it off", R"([{"key":"is_first_level_on","value":"false"}])", on, true, 10.0, 2},
        {"interval and frequency", R"([{"key":"time_interval","value":"2.5"},{"key":"level_frequency","value":"4"}])",
         off, false, 2.5, 4},
        {"zeros do not override", R"([{"key":"time_interval","value":"0"},{"key":"level_frequency","value":"0"}])", off,
         false, 10.0, 2},
        {"unconvertible values do not override", R"([{"key":"time_interval","value":"soon"}])", off, false, 10.0, 2},
    };
    for (const OverrideCase& c : cases) {
        // A new engine for each row keeps the remote keys of one row from affecting the next.
        test::SdkEngine sdk;
        RemoteConfigs::SetRemoteConfigs(c.remote);
        AdConfigs::SetAdConfigs(c.ad);
        const InterstitialLogic* logic = AdConfigs::interLogic();
        // This must stop the test on null, because the pointer is dereferenced right after it.
        ASSERT_NE(logic, nullptr) << c.label;
        EXPECT_EQ(logic->is_first_level_on, c.firstLevelOn) << c.label;
        EXPECT_EQ(logic->time_interval, c.timeInterval) << c.label;
        EXPECT_EQ(logic->level_frequency, c.levelFrequency) << c.label;
    }
}

TEST(AdConfigs, WithoutAConfigurationTheOverridesAreSkipped) {
    test::SdkEngine sdk;
    // A usable override is present, but with no configuration to apply it to, the logic must stay
    // null and not be built from the remote key alone.
    RemoteConfigs::SetRemoteConfigs(R"([{"key":"time_interval","value":"2.5"}])");
    int raised = 0;
    AdConfigs::OnAdConfigLoaded().Add([&] { ++raised; });
    AdConfigs::SetAdConfigs("");
    EXPECT_EQ(AdConfigs::interLogic(), nullptr);
    EXPECT_EQ(raised, 1);
}

TEST(AdConfigs, EmptyOrMalformedTextKeepsThePreviousConfigurationAndStillRaisesTheCallback) {
    test::SdkEngine sdk;
    int raised = 0;
    AdConfigs::OnAdConfigLoaded().Add([&] { ++raised; });
    AdConfigs::SetAdConfigs(kAdConfig);
    // "[]" is valid JSON but not an object, and the last entry is a complete object followed by a
    // stray character, so trailing text also makes the input unusable.
    const std::vector<std::string> kept = {"", R"({"network_ids":[)", "[]", "not json", R"({"interstitial_logic":{}} x)"};
    for (const std::string& text : kept) {
        sdk.log.lines.clear();
        AdConfigs::SetAdConfigs(text);
        ASSERT_NE(AdConfigs::interLogic(), nullptr) << text;
        EXPECT_EQ(AdConfigs::interLogic()->level_frequency, 3) << text;
        EXPECT_EQ(AdConfigs::NetworkIds()->size(), 2u) << text;
        // Empty text keeps the old configuration silently; the other texts each have to warn.
        EXPECT_EQ(sdk.log.Contains(LogType::Warning, "previous configuration is kept"), !text.empty()) << text;
        EXPECT_EQ(sdk.log.Count(LogType::Error), 0) << text;
    }
    // One call for the good text and one for each of the five kept texts makes 6.
    EXPECT_EQ(raised, 1 + static_cast<int>(kept.size()));
}

}  // namespace
}  // namespace blush
