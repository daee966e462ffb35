/*
 * Checks that numbers keep their decimal point in JSON, custom data, durations and remote settings
 * while the process runs under a locale with a decimal comma. CommaLocale compiles such a locale,
 * switches both the C and the C++ side to it, and restores the classic locale when it goes out of
 * scope. The test skips itself if the locale cannot be set up, and first proves with snprintf that
 * the comma is in effect.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <optional>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

#include "sdk/analytics/config/RemoteConfigs.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/sdk/analytics/SdkTestSupport.h"
#include "tests/support/TempFolder.h"

// POSIX leaves it to the program to declare this. It is passed on so that the child process gets
// the same environment.
extern char** environ;

namespace blush {
namespace {

// A decimal comma for C++ streams.
struct CommaNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the byte 3, not the digit, and means groups of three: a stream using this
    // facet would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// Switches the process to a locale with a decimal comma (C and C++ alike) for one scope: a
// German locale compiled into a temporary folder, found through LOCPATH.
class CommaLocale {
public:
    CommaLocale() {
        const std::string target = (_folder.Path() / "de_DE.UTF-8").string();
        // The arguments are arrays and not literals because posix_spawnp takes pointers to mutable
        // characters.
        char program[] = "localedef";
        char input[] = "-i";
        char source[] = "de_DE";
        char charset[] = "-f";
        char encoding[] = "UTF-8";
        char* arguments[] = {program, input, source, charset, encoding, const_cast<char*>(target.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        if (::posix_spawnp(&child, "localedef", nullptr, nullptr, arguments, environ) != 0 ||
            ::waitpid(child, &status, 0) != child) {
            return;
        }
        // The variable has to be set before setlocale runs, since that call looks the locale up.
        _path.emplace("LOCPATH", _folder.Path().c_str());
        // The new locale takes ownership of the facet and deletes it. The C functions are switched
        // separately by setlocale, whose result decides whether the locale counts as active.
        std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
        _active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() {
        // The body of the destructor runs before the members are destroyed, so the process leaves
        // the locale before its folder goes away.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return _active; }

private:
    // Declared before _path, and therefore destroyed after it.
    test::TempFolder _folder;
    std::optional<test::ScopedEnvironment> _path;
    bool _active = false;
};

struct Numbers {
    double real = 0.0;
    float single = 0.0f;
    void Reflect(Fields& fields) {
        fields.Field("real", real);
        fields.Field("single", single);
    }
};

TEST(LocaleIndependence, NumbersAreWrittenAndReadWithAPointUnderADecimalCommaLocale) {
    CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no German locale could be compiled with localedef";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Without this check the expectations below could pass simply because the locale had no
    // effect.
    ASSERT_STREQ(probe, "1,5") << "the decimal comma is not in effect";

    test::SdkEngine sdk;
    EXPECT_EQ(ToJson(Numbers{1234.5, 0.25f}), R"({"real":1234.5,"single":0.25})");
    Numbers back;
    std::string error;
    ASSERT_TRUE(FromJson(R"({"real":2.75,"single":1e-1})", back, error)) << error;
    EXPECT_EQ(back.real, 2.75);
    EXPECT_EQ(back.single, 0.1f);

    // The integer is large enough to be grouped, so thousands separators would show up as well as
    // a comma.
    EXPECT_EQ(Utilities::BuildCustomJson(CustomData().AddObject("f", 0.5f).AddObject("d", 1234.5).AddObject("i", 1234567)),
              R"({"f": "0.5","d": "1234.5","i": "1234567"})");
    SessionData session = SessionData::CreateSessionData();
    // 1350 ms are 1.35 s, which is stored as 1.4 and must be written with a point.
    session.AssignEndTimeAndDuration(session.start_time + 1350);
    EXPECT_NE(ToJson(session).find(R"("duration":1.4})"), std::string::npos);

    RemoteConfigs::SetRemoteConfigs(R"([{"key":"interval","value":"30.25"},{"key":"comma","value":"30,25"}])");
    EXPECT_EQ(RemoteConfigs::Get<double>("interval"), 30.25);
    // A value with a comma is not read as 30.25 or cut to 30; it counts as no number and gives 0.
    EXPECT_EQ(RemoteConfigs::Get<double>("comma"), 0.0);
}

}  // namespace
}  // namespace blush
