/*
 * Checks which native answers the bridge passes on to the SDK object and which it refuses. A table
 * of method and argument pairs goes through the static check and through Post, which must agree,
 * and the engine is then stepped because a posted answer arrives only with the next frame.
 * BridgeScene records what reached the SDK object and, separately, what reached a decoy that must
 * stay untouched.
 */
#include "sdk/analytics/bridge/VeskCallbacks.h"

#include <optional>

#include <gtest/gtest.h>

#include "tests/sdk/analytics/bridge/BridgeTestSupport.h"

namespace blush {
namespace {

using test::BridgeScene;

struct AnswerCase {
    const char* method;
    // An empty optional means no argument at all, which is not the same as an empty string:
    // SuccessResponse accepts "" but refuses a missing text.
    std::optional<std::string> text;
    bool accepted;
};

const AnswerCase kAnswerCases[] = {
    {"SuccessResponse", "ok", true},
    {"SuccessResponse", "", true},
    {"SuccessResponse", std::nullopt, false},
    {"FailedRequest", "{\"url\":\"u\"}", true},
    {"FailedRequest", std::nullopt, false},
    {"SetConsentStatus", "Authorized", true},
    {"SetConsentStatus", "Denied", true},
    {"SetConsentStatus", "Restricted", true},
    {"SetConsentStatus", "NotDetermined", true},
    {"SetConsentStatus", "authorized", false},
    {"SetConsentStatus", "Granted", false},
    {"SetConsentStatus", std::nullopt, false},
    {"ShowAlertCallBack", std::nullopt, true},
    {"ShowAlertCallBack", "yes", false},
    {"Destroy", std::nullopt, false},
    {"Init", "x", false},
    {"successresponse", "ok", false},
};

class VeskCallbacksAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(VeskCallbacksAnswer, OnlyTheSdkEntryPointsWithTheirArgumentReachTheSdkObject) {
    const AnswerCase& c = GetParam();
    BridgeScene scene;
    const VeskCallbacks callbacks(scene.engine.Messages(), scene.engine.Log());

    EXPECT_EQ(VeskCallbacks::Accepts(c.method, c.text), c.accepted);
    EXPECT_EQ(callbacks.Post(c.method, c.text), c.accepted);
    // Post logs a refusal immediately, so this holds before the engine is stepped.
    EXPECT_EQ(scene.logs.Contains(LogType::Error, "Refused a native answer"), !c.accepted);
    scene.engine.Step();
    if (c.accepted) {
        // An answer is recorded as its name with the argument in parentheses, so "ok" gives
        // "SuccessResponse(ok)", while ShowAlertCallBack without an argument stays a bare name.
        const std::string expected = c.text ? std::string(c.method) + "(" + *c.text + ")" : std::string(c.method);
        EXPECT_EQ(scene.answers, std::vector<std::string>{expected});
    } else {
        EXPECT_TRUE(scene.answers.empty());
    }
    EXPECT_TRUE(scene.decoyAnswers.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, VeskCallbacksAnswer, ::testing::ValuesIn(kAnswerCases));

TEST(VeskCallbacks, NamedSendersPostInOrderForTheNextFrame) {
    BridgeScene scene;
    const VeskCallbacks callbacks(scene.engine.Messages(), scene.engine.Log());
    EXPECT_TRUE(callbacks.FailedRequest("{}"));
    EXPECT_TRUE(callbacks.SetConsentStatus("Denied"));
    EXPECT_TRUE(callbacks.ShowAlertCallBack());
    EXPECT_TRUE(callbacks.SuccessResponse("done"));
    // The refused status leaves no gap or entry, so only the four accepted answers appear in the
    // list below.
    EXPECT_FALSE(callbacks.SetConsentStatus("Maybe"));
    EXPECT_TRUE(scene.answers.empty());
    scene.engine.Step();
    EXPECT_EQ(scene.answers, (std::vector<std::string>{"FailedRequest({})", "SetConsentStatus(Denied)",
                                                       "ShowAlertCallBack", "SuccessResponse(done)"}));
}

}  // namespace
}  // namespace blush
