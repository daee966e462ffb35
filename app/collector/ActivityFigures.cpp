#include "app/collector/ActivityFigures.h"

#include <algorithm>
#include <utility>

namespace blush::collector {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;

struct Session {
    std::int64_t startMs = 0;
    double seconds = 0.0;
};

// Where a session report is counted. A session id is the session's start; one that is missing or
// cannot be a time of this era (not positive) gives way to the arrival, itself kept at 0 or later
// so that the buckets' arithmetic stays in range.
std::int64_t SessionStartMs(const StoredRequest& row) {
    const auto& sessionId = row.request.fields.sessionId;
    if (sessionId && *sessionId > 0)
        return *sessionId;
    return std::max<std::int64_t>(row.request.receivedMs, 0);
}

}  // namespace

ActivityFigures ActivityFigures::Compute(const std::vector<StoredRequest>& rows,
                                         std::vector<StoredRequest> newest) {
    ActivityFigures figures;
    figures.newest = std::move(newest);

    std::vector<Session> sessions;
    for (const StoredRequest& row : rows) {
        if (row.request.endpoint == "session")
            sessions.push_back({SessionStartMs(row), row.request.fields.duration.value_or(0.0)});
    }
    if (sessions.empty())
        return figures;
    const auto [earliest, latest] = std::minmax_element(
        sessions.begin(), sessions.end(),
        [](const Session& a, const Session& b) { return a.startMs < b.startMs; });

    // Every start is 0 or later: a division rounds down, and a bucket index times its width
    // stays at or below a start.
    std::int64_t widthMs = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    for (const std::int64_t seconds : kBucketWidths) {
        widthMs = seconds * kMsPerSecond;
        figures.bucketSeconds = seconds;
        first = earliest->startMs / widthMs;
        last = latest->startMs / widthMs;
        if (last - first < static_cast<std::int64_t>(kMostBuckets))
            break;
    }
    first = std::max(first, last - static_cast<std::int64_t>(kMostBuckets) + 1);

    figures.buckets.resize(static_cast<std::size_t>(last - first + 1));
    for (std::size_t i = 0; i < figures.buckets.size(); ++i)
        figures.buckets[i].startMs = (first + static_cast<std::int64_t>(i)) * widthMs;
    for (const Session& session : sessions) {
        const std::int64_t index = session.startMs / widthMs - first;
        if (index < 0)
            continue;  // older than the buckets kept
        Bucket& bucket = figures.buckets[static_cast<std::size_t>(index)];
        ++bucket.sessions;
        bucket.seconds += session.seconds;
    }
    return figures;
}

}  // namespace blush::collector
