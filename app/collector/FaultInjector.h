#pragma once

#include <cstdint>
#include <mutex>
#include <random>

#include "sdk/analytics/records/RequestType.h"

namespace blush::collector {

// What the fault injector makes of a request the collector would accept.
enum class Fault {
    None,  // stored and answered
    Fail,  // answered 500, not stored
    Drop,  // the connection is closed without an answer, not stored
};

struct FaultOptions {
    double failRate = 0.0;  // 0 to 1: the share of requests answered 500
    double dropRate = 0.0;  // 0 to 1: the share dropped; failRate + dropRate is at most 1
    int delayMs = 0;        // each answer (and each drop) waits this long first
    std::uint32_t seed = 0;
    bool failInit = false;  // init requests are exempt unless this is set
};

// Decides, request by request, which ones fail or are dropped, for tests of the SDK's retries.
// The decisions come from a generator of its own seeded with `seed`: the same seed and the same
// order of requests give the same decisions. Any thread may call Next.
class FaultInjector {
public:
    explicit FaultInjector(FaultOptions options);

    // The decision for the next request of `type`. Each request that is not exempt draws one
    // number u in [0, 1): below failRate it fails, below failRate + dropRate it is dropped.
    // An exempt init draws nothing, so it does not shift the decisions of the others.
    Fault Next(RequestType type);

    const FaultOptions& Options() const { return _options; }

private:
    FaultOptions _options;
    std::mutex _mutex;
    std::mt19937_64 _generator;
};

}  // namespace blush::collector
