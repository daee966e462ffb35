#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/analytics/config/ServiceAddress.h"
#include "sdk/analytics/config/VeskSettingsSO.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "tests/sdk/analytics/SdkTestSupport.h"
#include "tests/support/AssetFolder.h"

namespace blush {
namespace {

TEST(ServiceAddress, AcceptsHttpsOriginsAndPlainHttpOnlyToLoopback) {
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"https://api.example.com", "https://api.example.com"},
        {"HTTPS://Api.Example.COM/", "https://api.example.com"},
        {"https://api.example.com:8443", "https://api.example.com:8443"},
        {"https://10.0.0.7", "https://10.0.0.7"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.1.2.3", "http://127.1.2.3"},
        {"http://localhost:9000/", "http://localhost:9000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"https://[2001:db8::1]", "https://[2001:db8::1]"},
    };
    for (const auto& [url, canonical] : accepted) {
        std::string problem;
        EXPECT_EQ(ServiceAddress::Check(url, problem), canonical) << url << ": " << problem;
    }
    const std::vector<std::string> refused = {
        "",
        "api.example.com",
        "ftp://api.example.com",
        "http://api.example.com",
        "http://128.0.0.1",
        "http://127.0.0",
        "http://127.0.0.256",
        "http://localhost.example.com",
        "https://",
        "https:///",
        "https://api.example.com/dev/v1",
        "https://api.example.com?x=1",
        "https://api.example.com#top",
        "https://user@api.example.com",
        "https://api example.com",
        "https://api.example.com:",
        "https://api.example.com:0",
        "https://api.example.com:65536",
        "https://api.example.com:80a",
        "https://[::1",
        "https://[::1]x",
        "https://-api.example.com",
        "javascript://alert(1)",
    };
    for (const std::string& url : refused) {
        std::string problem;
        EXPECT_EQ(ServiceAddress::Check(url, problem), std::nullopt) << url;
        // A refusal must come with a reason, since the settings tests use this text to explain a
        // failure.
        EXPECT_FALSE(problem.empty()) << url;
    }
}

TEST(VeskSettings, TheShippedAssetNamesTheAppAndNoService) {
    test::ScopedEnvironment noOverride(VeskSettingsSO::kBaseUrlVariable, nullptr);
    test::SdkEngine sdk;
    EXPECT_FALSE(VeskBase::AppID().empty());
    EXPECT_EQ(VeskBase::ServiceBaseUrl(), "");
    EXPECT_EQ(VeskRequest::GetRequestUrl(RequestType::EVENT), "/dev/v1/event");
    EXPECT_TRUE(sdk.Lines(LogType::Error).empty());
}

TEST(VeskSettings, TheHostsAddressOverridesTheEnvironmentWhichOverridesTheAsset) {
    test::AssetFolder assets;
    assets.Write("data/VeskSettings.json", R"({"type": "VeskSettingsSO", "fields": {
        "AppID": "app-1", "ServiceBaseUrl": "https://asset.example"}})");
    struct Case {
        const char* variable;
        std::string flag;
        std::string expected;
    };
    for (const Case& c : {Case{"https://env.example", "http://127.0.0.1:9000", "http://127.0.0.1:9000"},
                          Case{"https://env.example", "", "https://env.example"},
                          Case{"https://env.example", "ftp://flag.example", "https://env.example"},
                          Case{nullptr, "https://FLAG.example/", "https://flag.example"},
                          Case{nullptr, "", "https://asset.example"}}) {
        test::ScopedEnvironment variable(VeskSettingsSO::kBaseUrlVariable, c.variable);
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        options.analyticsUrl = c.flag;
        test::SdkEngine sdk(options);
        EXPECT_EQ(VeskBase::ServiceBaseUrl(), c.expected) << c.flag;
        EXPECT_EQ(sdk.log.Contains(LogType::Error, "--vesk-url"), c.flag.starts_with("ftp")) << c.flag;
    }
}

struct OverrideCase {
    const char* variable;  // nullptr: unset
    std::string expected;
    // True when the value must be rejected with an error. An empty variable also leads to the
    // asset address, but it counts as unset and logs nothing.
    bool refused;
};

TEST(VeskSettings, TheEnvironmentOverridesTheAddressOnlyWithAnAcceptableOne) {
    // The unusual port 444 makes the asset address easy to tell from the environment ones.
    test::AssetFolder assets;
    assets.Write("data/VeskSettings.json", R"({"type": "VeskSettingsSO", "fields": {
        "AppID": "app-1", "ServiceBaseUrl": "https://asset.example:444", "SecretKey": "from-asset"}})");
    const std::vector<OverrideCase> cases = {
        {nullptr, "https://asset.example:444", false},
        {"", "https://asset.example:444", false},
        {"https://env.example", "https://env.example", false},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123", false},
        {"http://env.example", "https://asset.example:444", true},
        {"https://env.example/path", "https://asset.example:444", true},
        {"not a url", "https://asset.example:444", true},
    };
    for (const OverrideCase& c : cases) {
        // The variable has to be in place before the engine and its settings exist, and it is
        // restored at the end of each pass.
        test::ScopedEnvironment variable(VeskSettingsSO::kBaseUrlVariable, c.variable);
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        test::SdkEngine sdk(options);
        EXPECT_EQ(VeskBase::ServiceBaseUrl(), c.expected) << (c.variable ? c.variable : "(unset)");
        EXPECT_EQ(VeskRequest::GetRequestUrl(RequestType::INIT), c.expected + "/dev/v1/init");
        EXPECT_EQ(sdk.log.Contains(LogType::Error, "VESK_BASE_URL"), c.refused) << (c.variable ? c.variable : "(unset)");
        EXPECT_EQ(VeskBase::AppID(), "app-1");
    }
}

TEST(VeskSettings, TheSecretKeyComesFromTheAssetOrTheEnvironmentAndIsNeverLogged) {
    test::AssetFolder assets;
    assets.Write("data/VeskSettings.json", R"({"type": "VeskSettingsSO", "fields": {
        "AppID": "app-1", "ServiceBaseUrl": "https://asset.example", "SecretKey": "k-asset-5ecret"}})");
    // The first pass runs with the variable unset and the second with it set. The cast gives both
    // list elements one type, without which the loop would not compile.
    for (const char* variable : {static_cast<const char*>(nullptr), "k-env-5ecret"}) {
        test::ScopedEnvironment secret(VeskSettingsSO::kSecretKeyVariable, variable);
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        test::SdkEngine sdk(options);
        EXPECT_EQ(VeskBase::SecretKey(), variable ? variable : "k-asset-5ecret");
        // The result is not needed; the call makes sure that anything logged while the address is
        // resolved is among the lines searched next.
        VeskBase::ServiceBaseUrl();
        // Both sample keys end in the same text, so one search covers whichever is in use.
        for (const LogMessage& line : sdk.log.lines) EXPECT_EQ(line.text.find("5ecret"), std::string::npos) << line.text;
    }
}

TEST(VeskSettings, AMissingAssetLeavesTheAppIdEmptyAndABadAddressLeavesNone) {
    test::ScopedEnvironment noOverride(VeskSettingsSO::kBaseUrlVariable, nullptr);
    {
        test::AssetFolder empty;
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = empty.Path();
        test::SdkEngine sdk(options);
        EXPECT_EQ(VeskBase::AppID(), "");
        EXPECT_EQ(VeskBase::ServiceBaseUrl(), "");
        EXPECT_TRUE(sdk.log.Contains(LogType::Error, "VeskSettings"));
    }
    {
        test::AssetFolder assets;
        assets.Write("data/VeskSettings.json", R"({"type": "VeskSettingsSO", "fields": {
            "AppID": "app-2", "ServiceBaseUrl": "http://plain.example"}})");
        EngineOptions options = test::QuietOptions();
        options.assetsFolder = assets.Path();
        test::SdkEngine sdk(options);
        EXPECT_EQ(VeskBase::ServiceBaseUrl(), "");
        EXPECT_TRUE(sdk.log.Contains(LogType::Error, "ServiceBaseUrl"));
        EXPECT_EQ(VeskBase::AppID(), "app-2");
    }
}

}  // namespace
}  // namespace blush
