#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "sdk/analytics/bridge/VeskPostTransport.h"
#include "sdk/analytics/records/VeskRequest.h"

namespace blush {

class MainThreadQueue;

// How one post ended, as its answer is delivered.
struct VeskPostOutcome {
    HttpResult result = HttpResult::ConnectionError;
    long status = 0;        // the HTTP status; 0 without a response
    std::size_t bytes = 0;  // the size of the response body
    std::string error;      // what went wrong, in words; empty on success
};

// The desktop controller's transport: posts each body over HTTP from one worker thread of its
// own (started by the first post), in the order the posts were handed over. A post is a POST
// of the body, as it is, to the URL with exactly the headers "Content-Type: application/json"
// and "x-app-id: <gameID>", 10 s to connect and 30 s for the whole exchange.
//
// Success answers SuccessResponse(response body); anything else answers FailedRequest(the
// rebuilt request record, RebuildRequest, with the try count and last-try time it was given).
// An empty or refused URL is answered FailedRequest at once, without reaching the worker.
//
// Answers are delivered on the main thread: the worker posts one task to the queue, which
// posts the answer message and then a task running `delivered`. Posted together from the main
// thread, both run in one message step (the next), the answer first. On the worker nothing
// but the queue is touched.
//
// Destruction cancels the exchange in flight without waiting for network time-outs, joins the
// worker and drops the posts not yet sent; neither gets an answer.
class HttpVeskPostTransport final : public VeskPostTransport {
public:
    // Runs on the main thread just after a post's answer was delivered to the SDK object.
    using Delivered = std::function<void(const VeskPostCall& call, const VeskPostOutcome& outcome)>;

    static constexpr double kConnectTimeoutSeconds = 10.0;
    static constexpr double kTimeoutSeconds = 30.0;

    // `queue` (the engine's) must outlive the transport and every task it posts.
    explicit HttpVeskPostTransport(MainThreadQueue& queue, Delivered delivered = {});
    ~HttpVeskPostTransport() override;
    HttpVeskPostTransport(const HttpVeskPostTransport&) = delete;
    HttpVeskPostTransport& operator=(const HttpVeskPostTransport&) = delete;

    // Main thread; never blocks on the network.
    void Send(const VeskPostCall& call, const VeskCallbacks& answer) override;
    // Waits up to `seconds` until every post handed over has been answered into the main-thread
    // queue; whether it came to that.
    bool WaitUntilIdle(double seconds);

    // The exchange that carries a post.
    static HttpRequest MakeRequest(const VeskPostCall& call);
    // The whole request record of a post: url, data (the body), tryCount and lastTryTS as
    // given, userId from the body's "user_id" (empty when the body has none or is not a JSON
    // object), requestType from the URL's path (VeskRequest::EndpointPath); a URL with no
    // endpoint's path (an empty one included) is a TEST request. Touches no engine.
    static VeskRequest RebuildRequest(const VeskPostCall& call);

private:
    struct Job {
        VeskPostCall call;
        HttpRequest request;
        std::string failedJson;
        VeskCallbacks answer;
    };

    void Run();

    MainThreadQueue& _queue;
    Delivered _delivered;
    std::atomic<bool> _cancelled{false};
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _sending = false;  // a job taken off _jobs is being sent
    std::condition_variable _idle;
    std::thread _worker;
};

}  // namespace blush
