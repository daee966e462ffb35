#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace blush {

// The calendar clock: what time it is in the world, as opposed to the frame clocks.
class WallClock {
public:
    virtual ~WallClock() = default;

    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UtcNowMs() const = 0;
    // The local zone's offset at the current instant, in seconds east of UTC (daylight saving
    // included).
    virtual std::int32_t LocalOffsetSeconds() const = 0;
    // The same, or none with `error` saying why the zone could not be queried.
    virtual std::optional<std::int32_t> TryLocalOffsetSeconds(std::string& /*error*/) const {
        return LocalOffsetSeconds();
    }

protected:
    WallClock() = default;
    WallClock(const WallClock&) = default;
    WallClock& operator=(const WallClock&) = default;
};

// The machine's clock and time zone. The zone is read again on every call (TZ and the zone file).
class SystemWallClock final : public WallClock {
public:
    std::int64_t UtcNowMs() const override;
    // 0 when the local time cannot be computed.
    std::int32_t LocalOffsetSeconds() const override;
    std::optional<std::int32_t> TryLocalOffsetSeconds(std::string& error) const override;
};

// A clock that moves only when told, for the headless host and tests.
class SimulatedWallClock final : public WallClock {
public:
    SimulatedWallClock(std::int64_t epochUtcMs, std::int32_t offsetSeconds)
        : _nowMs(epochUtcMs), _offsetSeconds(offsetSeconds) {}

    std::int64_t UtcNowMs() const override { return _nowMs; }
    std::int32_t LocalOffsetSeconds() const override { return _offsetSeconds; }

    // Moves the clock by a signed number of milliseconds. A host whose step is not a whole number
    // of milliseconds should use SetNow(epoch + elapsed) instead, so rounding does not pile up.
    void Advance(std::int64_t ms) { _nowMs += ms; }
    void SetNow(std::int64_t utcMs) { _nowMs = utcMs; }
    void SetLocalOffsetSeconds(std::int32_t offsetSeconds) { _offsetSeconds = offsetSeconds; }
    // From now on the zone query fails with `message` (empty: it works again).
    void SetZoneFailure(std::string message) { _zoneFailure = std::move(message); }
    std::optional<std::int32_t> TryLocalOffsetSeconds(std::string& error) const override {
        if (_zoneFailure.empty()) return _offsetSeconds;
        error = _zoneFailure;
        return std::nullopt;
    }

private:
    std::int64_t _nowMs;
    std::int32_t _offsetSeconds;
    std::string _zoneFailure;
};

}  // namespace blush
