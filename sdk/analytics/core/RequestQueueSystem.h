#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "sdk/analytics/records/VeskRequest.h"

namespace blush {

// The SDK's retry queue, per engine run. Requests wait in the send queue, in the order they
// were added, until the per-frame step hands the oldest to the native side; a request that the
// native side reports as failed is parked in the failed list (at most MAX_FAILED_COUNT) and
// returns to the send queue after a back-off of 2^(tryCount mod 6) seconds.
//
// The queue file QUEUE_DATA_FILE holds one QueueData record: the failed list followed by the
// send queue, oldest first. SaveQueues writes it at once; besides, a frame that changes either
// list rewrites it at its end, off the frame (QueueFileWriter; at most one write in flight, and
// one more for what changed meanwhile), so a killed process loses nothing that reached the
// queue before its last complete write. Nothing is written before the file of the previous run has been read back
// (RebuildQueue), so it is never overwritten unread.
//
// Two entries are one request when their requestType and data are equal: a request that is
// already pending is not parked twice, and reading the file back merges it with what is pending
// (the entry with the newer lastTryTS wins).
class RequestQueueSystem {
public:
    RequestQueueSystem() = delete;

    // File of the persisted queue in the persistent data folder.
    static constexpr const char* QUEUE_DATA_FILE = "VESK_REQUEST_QUEUE";
    // Capacity of the list of failed requests.
    static constexpr std::int32_t MAX_FAILED_COUNT = 100;

    // Appends to the send queue.
    static void AddToQueue(VeskRequest request);
    // Parks a failed request when the failed list has room (or when it is already pending,
    // which keeps one copy); otherwise logs "Failed Queue size -> " and the count, and drops it.
    static bool TryAddFailedRequest(VeskRequest request);

    // The per-frame step: nothing before the SDK is initialised (Vesk::IsInit), nor without
    // `force` while processQueues is false. Sends the oldest request (with `force`, every one)
    // through Vesk::SendProcessQueue, then moves the due requests of the failed list, walked
    // from its end, to the send queue. With the network off (no service address) nothing is
    // sent; the requests stay queued and filed.
    static void ProcessQueues(bool force = false);
    static void ForceProcessQueue() { ProcessQueues(true); }

    // Moves the send queue to the end of the failed list, writes the failed list as the queue
    // file (logging "QUEUE -> " and its JSON) and clears it. What was written stays pending in
    // the file until RebuildQueue reads it back.
    static void SaveQueues();
    // Reads the queue file back into the failed list, merged with what is pending in memory;
    // every entry read gets its url rebuilt from its requestType and tryCount 0. A file that
    // cannot be read is renamed aside (QUEUE_DATA_FILE + ".unreadable-<ms>") with an error line.
    static void RebuildQueue();
    // Runs `then` on the main thread once the queue file holds the lists as they are now: after
    // the first write that starts after this call and succeeds (none while the file cannot be
    // written). For a copy kept elsewhere until the file can stand in for it: the native side's
    // record of a post answered FailedRequest.
    static void WhenFiled(std::function<void()> then);

    // Whether the per-frame step may send (false from focus loss to focus gain).
    static bool processQueues();
    static void SetProcessQueues(bool process);

    // Whether a back-off of 2^(tryCount mod 6) s has passed strictly since lastTryTS at `nowMs`.
    static bool IsDue(const VeskRequest& request, std::int64_t nowMs);

    // The send queue, oldest first, and the failed list.
    static const std::deque<VeskRequest>& RequestQueue();
    static const std::vector<VeskRequest>& FailedRequestQueue();
    // Waits until the queue file has been rewritten with the last change (tests, benchmarks).
    static void FlushQueueFile();
};

}  // namespace blush
