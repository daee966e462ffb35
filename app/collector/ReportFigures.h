#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/collector/CollectedRequest.h"

namespace blush::collector {

// What `vesk-collector report` shows, computed from the stored requests of one app or of all
// (docs/collector.md, "The report"). Each stored body counts once, however often it was resent.
// Times are in seconds; a median of nothing is none.
struct ReportFigures {
    struct EndpointCount {
        std::string endpoint;  // "init", "session", ...
        std::int64_t stored = 0;
        std::int64_t resends = 0;
    };
    struct Sessions {
        std::int64_t count = 0;
        std::optional<double> medianSeconds;
        double totalSeconds = 0.0;
    };
    // One player level of the progression reports.
    struct Level {
        std::int64_t level = 0;
        std::int64_t started = 0;  // distinct (user, try count) pairs: the SDK reports no start
        std::int64_t completed = 0;
        std::int64_t failed = 0;
        std::int64_t quit = 0;
        std::optional<double> medianTryCount;  // of the completions
        std::optional<double> medianDuration;  // of the completions
    };
    struct TypeCount {
        std::string type;
        std::int64_t count = 0;
    };
    // The frame-rate reports of one player level.
    struct FrameRate {
        std::int64_t level = 0;
        std::int64_t criticalCount = 0;  // "critical_fps": a frame at or below 15 fps
        std::optional<double> lowestCritical;
        std::int64_t lowAverageCount = 0;  // "low_avg_fps": a level's average below 30 fps
        std::optional<double> lowestAverage;
    };
    // Error reports of one kind ("error", "exception") and text.
    struct ErrorLine {
        std::string kind;
        std::string text;
        std::int64_t count = 0;
    };
    struct Revenue {
        std::string type;
        std::string currency;  // empty when the reports name none
        std::int64_t count = 0;
        std::int64_t withAmount = 0;  // reports whose custom data carries an amount
        double sum = 0.0;             // of those amounts
    };

    std::string app;                      // the app reported on; empty: every app
    std::vector<EndpointCount> requests;  // every endpoint, in the SDK's order
    std::int64_t installs = 0;            // distinct user ids that are not empty
    Sessions sessions;
    std::vector<Level> levels;          // by level
    std::vector<TypeCount> events;      // custom events, most frequent first
    std::vector<FrameRate> frameRates;  // by level
    std::vector<ErrorLine> errors;      // most frequent first
    std::vector<Revenue> revenue;       // by type, then currency
    std::int64_t resends = 0;           // bodies that came again, counted each time
    std::int64_t resentBodies = 0;      // bodies that came more than once

    static ReportFigures Compute(const std::vector<StoredRequest>& rows, std::string app);
    // A figure rounded to three decimals (sums and medians of one-decimal values stay short),
    // never -0.
    static double Rounded(double value);
};

}  // namespace blush::collector
