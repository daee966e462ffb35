#include "engine/platform/WallClock.h"

#include <cerrno>
#include <cstring>

#include <chrono>
#include <ctime>

namespace blush {

std::int64_t SystemWallClock::UtcNowMs() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count();
}

std::optional<std::int32_t> SystemWallClock::TryLocalOffsetSeconds(std::string& error) const {
    ::tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        error = std::string("the local time zone cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(local.tm_gmtoff);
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
