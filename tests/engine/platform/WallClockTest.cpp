#include "engine/platform/WallClock.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace blush {
namespace {

using test::ScopedEnvironment;

std::int64_t SystemClockMs() {
    return std::chrono::floor<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(WallClock, SimulatedClockMovesOnlyWhenTold) {
    constexpr std::int64_t kEpoch = 1'700'000'000'000;  // 2023-11-14 22:13:20 UTC
    SimulatedWallClock simulated(kEpoch, 3600);
    const WallClock& clock = simulated;
    EXPECT_EQ(clock.UtcNowMs(), kEpoch);
    EXPECT_EQ(clock.UtcNowMs(), kEpoch);
    EXPECT_EQ(clock.LocalOffsetSeconds(), 3600);

    simulated.Advance(16);
    simulated.Advance(17);
    EXPECT_EQ(clock.UtcNowMs(), kEpoch + 33);
    simulated.Advance(-1000);
    EXPECT_EQ(clock.UtcNowMs(), kEpoch - 967);

    simulated.SetNow(42);
    simulated.SetLocalOffsetSeconds(-5 * 3600);
    EXPECT_EQ(clock.UtcNowMs(), 42);
    EXPECT_EQ(clock.LocalOffsetSeconds(), -5 * 3600);
}

TEST(WallClock, SystemClockReadsTheSystemClock) {
    const SystemWallClock clock;
    const std::int64_t before = SystemClockMs();
    const std::int64_t now = clock.UtcNowMs();
    const std::int64_t after = SystemClockMs();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(WallClock, SystemOffsetFollowsTheTimeZone) {
    struct Case {
        const char* zone;  // POSIX zone strings: the sign is west of UTC
        std::int32_t expected;
    };
    const Case cases[] = {{"UTC0", 0}, {"<+0530>-5:30", 19800}, {"<-03>3", -3 * 3600}};
    const SystemWallClock clock;
    for (const Case& c : cases) {
        ScopedEnvironment zone("TZ", c.zone);
        EXPECT_EQ(clock.LocalOffsetSeconds(), c.expected) << c.zone;
    }
    ::tzset();
}

}  // namespace
}  // namespace blush
