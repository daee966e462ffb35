#include "engine/platform/WallClock.h"

#include <chrono>
#include <ctime>

namespace blush {

std::int64_t SystemWallClock::UtcNowMs() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count();
}

std::int32_t SystemWallClock::LocalOffsetSeconds() const {
    // localtime_r need not look at TZ again by itself; tzset makes a changed zone count.
    ::tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr)
        return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace blush
