/*
 * Holds the waiting requests in the current engine's own state instead of a global, so both
 * functions need a current engine.
 */
#include "sdk/analytics/core/RequestQueueSystem.h"

#include "engine/core/Engine.h"

namespace blush {

namespace {

struct RequestQueueState {
    std::deque<VeskRequest> requestQueue;
};

RequestQueueState& State() { return Engine::Current().Statics<RequestQueueState>(); }

}  // namespace

void RequestQueueSystem::AddToQueue(VeskRequest request) { State().requestQueue.push_back(std::move(request)); }

// This is the live queue, not a copy: a later AddToQueue shows in it and invalidates iterators
// held over it.
const std::deque<VeskRequest>& RequestQueueSystem::RequestQueue() { return State().requestQueue; }

}  // namespace blush
