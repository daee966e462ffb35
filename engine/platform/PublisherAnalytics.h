#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PublisherParameters.h"

namespace blush {

// The publisher's analytics client. On the desktop it sends nothing: each call is logged (an
// information line) and recorded for tests. It reports ready once the real time since start-up
// reaches OutsideSdkSettings::publisherReadySeconds (never when that is negative), so the flag
// changes only between frames. Calls made before it is ready are recorded too, marked as such:
// the client keeps them and sends them once it is up. State is per engine (Engine::Current()).
class PublisherAnalytics {
public:
    PublisherAnalytics() = delete;

    enum class Kind { LevelStarted, LevelFailed, LevelCompleted };

    // One call as the client received it.
    struct Call {
        Kind kind = Kind::LevelStarted;
        std::int32_t level = 0;
        std::optional<PublisherParameters> parameters;  // none: called without a set
        bool ready = false;                             // the client was ready at the call
        std::int64_t frame = 0;                         // the frame count at the call
    };

    static void LevelStarted(std::int32_t level);
    static void LevelStarted(std::int32_t level, const PublisherParameters& parameters);
    static void LevelFailed(std::int32_t level);
    static void LevelFailed(std::int32_t level, const PublisherParameters& parameters);
    static void LevelCompleted(std::int32_t level);
    static void LevelCompleted(std::int32_t level, const PublisherParameters& parameters);

    static bool IsReady();

    // Every call of this engine's run so far, in order.
    static const std::vector<Call>& Calls();
    static void ClearCalls();

    // "level started", "level failed", "level completed".
    static const char* KindText(Kind kind);

private:
    static void Record(Kind kind, std::int32_t level, std::optional<PublisherParameters> parameters);
};

}  // namespace blush
