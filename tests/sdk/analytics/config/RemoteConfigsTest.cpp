#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/analytics/config/RemoteConfigs.h"
#include "tests/sdk/analytics/SdkTestSupport.h"

namespace blush {
namespace {

// "dup" appears twice to show which entry wins, and "Count" stands beside "count" to show that
// keys are case-sensitive. 2147483648 is one more than the largest signed 32-bit value.
constexpr const char* kSettings = R"([
    {"key": "flag_upper", "value": "TRUE"}, {"key": "flag_mixed", "value": "fAlSe"}, {"key": "flag_bad", "value": "yes"},
    {"key": "count", "value": "42"}, {"key": "count_signed", "value": " -7 "}, {"key": "count_plus", "value": "+3"},
    {"key": "count_bad", "value": "abc"}, {"key": "count_fraction", "value": "1.5"},
    {"key": "count_big", "value": "2147483648"}, {"key": "ratio", "value": "30.25"},
    {"key": "ratio_exp", "value": "1e-3"}, {"key": "ratio_comma", "value": "30,25"}, {"key": "ratio_int", "value": "7"},
    {"key": "name", "value": " spaced text "}, {"key": "dup", "value": "first"}, {"key": "dup", "value": "second"},
    {"key": "Count", "value": "99"}
])";

TEST(RemoteConfigs, TypedLookupsConvertOrFallBackToTheDefaultWithAWarning) {
    test::SdkEngine sdk;
    RemoteConfigs::SetRemoteConfigs(kSettings);
    // A missing key and a bad value both give the default, but only the bad value warns: "absent"
    // is silent while "yes" under "flag_bad" logs once.
    struct BoolCase { const char* key; bool value; bool warns; };
    for (const BoolCase& c : std::vector<BoolCase>{
             {"flag_upper", true, false}, {"flag_mixed", false, false}, {"flag_bad", false, true}, {"absent", false, false}}) {
        sdk.log.lines.clear();
        EXPECT_EQ(RemoteConfigs::Get<bool>(c.key), c.value) << c.key;
        EXPECT_EQ(sdk.log.Count(LogType::Warning), c.warns ? 1 : 0) << c.key;
    }
    struct IntCase { const char* key; std::int32_t value; bool warns; };
    // Blanks around a number and a leading plus are accepted, so " -7 " gives -7 and "+3" gives 3.
    // "1.5" is refused and not cut to 1, and the value beyond the range gives 0 and does not wrap
    // around.
    for (const IntCase& c : std::vector<IntCase>{{"count", 42, false}, {"count_signed", -7, false},
                                                 {"count_plus", 3, false}, {"count_bad", 0, true},
                                                 {"count_fraction", 0, true}, {"count_big", 0, true},
                                                 {"Count", 99, false}, {"absent", 0, false}}) {
        sdk.log.lines.clear();
        EXPECT_EQ(RemoteConfigs::Get<std::int32_t>(c.key), c.value) << c.key;
        EXPECT_EQ(sdk.log.Count(LogType::Warning), c.warns ? 1 : 0) << c.key;
    }
    struct DoubleCase { const char* key; double value; bool warns; };
    // The decimal separator must be a point: "30,25" gives 0.0 with a warning, not 30 from its
    // leading digits.
    for (const DoubleCase& c : std::vector<DoubleCase>{{"ratio", 30.25, false}, {"ratio_exp", 0.001, false},
                                                       {"ratio_int", 7.0, false}, {"ratio_comma", 0.0, true},
                                                       {"name", 0.0, true}, {"absent", 0.0, false}}) {
        sdk.log.lines.clear();
        EXPECT_EQ(RemoteConfigs::Get<double>(c.key), c.value) << c.key;
        EXPECT_EQ(sdk.log.Count(LogType::Warning), c.warns ? 1 : 0) << c.key;
    }
    // Strings come back exactly as stored, with the outer blanks that a number lookup tolerates
    // still in place.
    EXPECT_EQ(RemoteConfigs::Get<std::string>("name"), " spaced text ");
    // With duplicate keys the first entry is the one found.
    EXPECT_EQ(RemoteConfigs::Get<std::string>("dup"), "first");
    EXPECT_EQ(RemoteConfigs::Get<std::string>("absent"), "");
    sdk.log.lines.clear();
    RemoteConfigs::Get<std::int32_t>("count_bad");
    EXPECT_TRUE(sdk.log.Contains(LogType::Warning, "'abc' of \"count_bad\" is not a whole number"));
}

TEST(RemoteConfigs, NothingLoadedGivesTheDefaults) {
    test::SdkEngine sdk;
    // Null means that nothing was loaded, which differs from the empty but non-null list that "[]"
    // produces.
    EXPECT_EQ(RemoteConfigs::remoteConfigData(), nullptr);
    EXPECT_FALSE(RemoteConfigs::Get<bool>("x"));
    EXPECT_EQ(RemoteConfigs::Get<std::int32_t>("x"), 0);
    EXPECT_EQ(RemoteConfigs::Get<double>("x"), 0.0);
    EXPECT_EQ(RemoteConfigs::Get<std::string>("x"), "");
}

TEST(RemoteConfigs, EmptyOrMalformedTextKeepsThePreviousSettingsAndStillRaisesTheCallback) {
    test::SdkEngine sdk;
    int raised = 0;
    RemoteConfigs::OnRemoteConfigLoaded().Add([&] { ++raised; });
    RemoteConfigs::SetRemoteConfigs(R"([{"key":"count","value":"5"}])");
    EXPECT_EQ(raised, 1);
    const std::vector<std::string> kept = {"", R"([{"key":"count","value":"6"})", "{\"key\":\"count\"}", "[1,"};
    for (const std::string& text : kept) {
        sdk.log.lines.clear();
        RemoteConfigs::SetRemoteConfigs(text);
        EXPECT_EQ(RemoteConfigs::Get<std::int32_t>("count"), 5) << text;
        EXPECT_EQ(sdk.log.Contains(LogType::Warning, "previous settings are kept"), !text.empty()) << text;
    }
    EXPECT_EQ(raised, 1 + static_cast<int>(kept.size()));
    // A JSON null is no settings at all.
    RemoteConfigs::SetRemoteConfigs("null");
    EXPECT_EQ(RemoteConfigs::remoteConfigData(), nullptr);
    EXPECT_EQ(RemoteConfigs::Get<std::int32_t>("count"), 0);
    RemoteConfigs::SetRemoteConfigs("[]");
    ASSERT_NE(RemoteConfigs::remoteConfigData(), nullptr);
    EXPECT_TRUE(RemoteConfigs::remoteConfigData()->empty());
    EXPECT_EQ(RemoteConfigs::Get<std::int32_t>("count"), 0);
}

TEST(RemoteConfigs, EachEngineStartsWithoutSettings) {
    {
        // The inner scope destroys this engine before the next one is created.
        test::SdkEngine sdk;
        RemoteConfigs::SetRemoteConfigs(R"([{"key":"count","value":"5"}])");
        EXPECT_EQ(RemoteConfigs::Get<std::int32_t>("count"), 5);
    }
    test::SdkEngine fresh;
    EXPECT_EQ(RemoteConfigs::remoteConfigData(), nullptr);
}

}  // namespace
}  // namespace blush
