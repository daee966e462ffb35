#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/collector/CollectedRequest.h"

namespace blush::collector {

// What the collector's page shows besides the report (docs/collector.md, "The page"): the
// sessions over time and the newest requests.
struct ActivityFigures {
    // The session reports that started in [startMs, startMs + bucket width).
    struct Bucket {
        std::int64_t startMs = 0;  // UTC milliseconds, a multiple of the bucket width
        std::int64_t sessions = 0;
        double seconds = 0.0;  // their durations added up
    };

    // The widths a bucket may have, in seconds, narrowest first.
    static constexpr std::array<std::int64_t, 7> kBucketWidths = {60,    300,   900,   3600,
                                                                  21600, 86400, 604800};
    // At most this many buckets are kept: the newest ones.
    static constexpr std::size_t kMostBuckets = 48;

    std::int64_t bucketSeconds = kBucketWidths.front();
    // From the first session's bucket to the last one's, the empty ones included; the newest
    // kMostBuckets when even the widest width gives more.
    std::vector<Bucket> buckets;
    std::vector<StoredRequest> newest;  // newest first

    // The buckets of the stored session reports in `rows` (each counted once, at its session id,
    // the session's start, or else at its arrival), in the narrowest width that needs at most
    // kMostBuckets of them; `newest` is kept as it is.
    static ActivityFigures Compute(const std::vector<StoredRequest>& rows,
                                   std::vector<StoredRequest> newest);
};

}  // namespace blush::collector
