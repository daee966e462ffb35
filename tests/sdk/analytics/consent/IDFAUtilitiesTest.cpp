/*
 * Checks how the consent text from the native side becomes a status value. The parameterised test
 * passes each text to GetType and looks for a warning when the text is not recognised, with
 * NotDetermined as the fallback. A separate test fixes the numeric values of the statuses.
 */
#include "sdk/analytics/consent/IDFAUtilities.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

struct StatusCase {
    // An empty optional means that no text was given. It yields NotDetermined silently, while an
    // empty string yields the same status with a warning.
    std::optional<std::string> text;
    IDFAStatus status;
    bool warned;
};

// The match is exact, so different case or a leading blank is enough to miss. "0" is unknown too,
// although 0 is the number of Authorized.
const StatusCase kStatusCases[] = {
    {"Authorized", IDFAStatus::Authorized, false},
    {"Denied", IDFAStatus::Denied, false},
    {"Restricted", IDFAStatus::Restricted, false},
    {"NotDetermined", IDFAStatus::NotDetermined, false},
    {std::nullopt, IDFAStatus::NotDetermined, false},
    {"", IDFAStatus::NotDetermined, true},
    {"authorized", IDFAStatus::NotDetermined, true},
    {"DENIED", IDFAStatus::NotDetermined, true},
    {" Denied", IDFAStatus::NotDetermined, true},
    {"Granted", IDFAStatus::NotDetermined, true},
    {"0", IDFAStatus::NotDetermined, true},
};

class IDFAUtilitiesGetType : public ::testing::TestWithParam<StatusCase> {};

TEST_P(IDFAUtilitiesGetType, MapsTheNativeTextToItsStatus) {
    Engine engine(test::QuietOptions());
    test::LogCapture logs(engine);
    const StatusCase& c = GetParam();
    // The view points into the text of the test parameter, which outlives the call.
    const std::optional<std::string_view> text =
        c.text ? std::optional<std::string_view>(*c.text) : std::nullopt;
    EXPECT_EQ(IDFAUtilities::GetType(text), c.status);
    EXPECT_EQ(logs.Contains(LogType::Warning, "unknown consent status"), c.warned);
}

INSTANTIATE_TEST_SUITE_P(Cases, IDFAUtilitiesGetType, ::testing::ValuesIn(kStatusCases));

// Reordering the enumerators would change these numbers without any compile error, so they are
// pinned here.
TEST(IDFAStatus, HasTheNumbersTheNativeSideUses) {
    EXPECT_EQ(static_cast<int>(IDFAStatus::Authorized), 0);
    EXPECT_EQ(static_cast<int>(IDFAStatus::Denied), 1);
    EXPECT_EQ(static_cast<int>(IDFAStatus::Restricted), 2);
    EXPECT_EQ(static_cast<int>(IDFAStatus::NotDetermined), 3);
    EXPECT_EQ(EnumText(IDFAStatus::Restricted), "Restricted");
}

}  // namespace
}  // namespace blush
