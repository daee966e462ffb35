#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace blush {

class Logger;
class MainThreadQueue;
class Trace;

// How an HTTP exchange ended.
enum class HttpResult : std::uint8_t {
    InProgress,           // not finished yet
    Success,              // a response arrived with a status below 400
    ConnectionError,      // no response: the address was refused (not https, or http off loopback), a
                          // name or connection failure, a TLS failure, a time-out
    ProtocolError,        // a response with status 400 or above
    DataProcessingError,  // a response that could not be taken: larger than the limit, broken
};

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
std::string_view HttpResultName(HttpResult result);

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::string body;  // sent as it is
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order, and no others
    double connectTimeoutSeconds = 10.0;
    double timeoutSeconds = 30.0;  // the whole exchange
    std::size_t maxResponseBytes = 1 << 20;
    // A PEM file of the certificate authorities an https exchange trusts instead of the system's,
    // for a test or development server with a certificate of its own; empty (the default, and
    // what the game and the SDK send): the system's. It never turns verification off: the peer's
    // certificate must still chain to one of them and name the host. A file that cannot be read
    // fails the exchange.
    std::string trustedCertificatesFile;
    // For the trace's "http" line: the try count of the request this exchange carries (0: none).
    std::int32_t tryCount = 0;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;  // 0 without a response
    std::string error;      // what went wrong, in words; empty on success
    std::string body;       // the response body, whatever the status
};

// Whether the client would send to `url`: an https address, or http to a loopback host
// (localhost, 127.x.x.x, [::1]), judged on the host as libcurl parses it (so 127.1 and
// 0x7f000001 are 127.0.0.1, and user information is not the host). False with `problem` saying
// why.
bool HttpUrlAllowed(std::string_view url, std::string& problem);

// One exchange started by HttpClient::Send. It completes on the main thread, in a frame's
// message step; a routine awaits it (co_await Poll{*exchange}, or co_await *exchange) and
// resumes in the routine step of the frame it completed in, or of the next. Copies are handles to
// the same exchange: g++ 12 awaits a copy of the result of `*exchange` in `co_await *exchange`,
// and that copy must see the completion too.
class HttpExchange final : public PolledWait {
public:
    bool Done() const { return _shared->response.result != HttpResult::InProgress; }
    const HttpResponse& Response() const { return _shared->response; }
    const HttpRequest& Request() const { return _shared->request; }

    bool KeepWaiting() override { return !Done(); }
    bool await_ready() const { return Done(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> self) { Poll{*this}.await_suspend(self); }
    void await_resume() const noexcept {}

    explicit HttpExchange(HttpRequest request) : _shared(std::make_shared<Shared>(std::move(request))) {}

private:
    friend class HttpClient;
    struct Shared {
        explicit Shared(HttpRequest sent) : request(std::move(sent)) {}
        HttpRequest request;    // never changed: the worker thread reads it
        HttpResponse response;  // written once, on the main thread
    };
    std::shared_ptr<Shared> _shared;
};

// The engine's HTTP client, on libcurl: each exchange runs on the client's worker thread, never
// on the frame. TLS is verified against the system's certificates (or the request's
// trustedCertificatesFile), host name included; redirects are not followed;
// http is sent only to loopback hosts; the body is bounded by maxResponseBytes. Results come
// back through the main-thread queue, so an exchange never completes inside the call that
// started it. Every exchange completed in a message step writes an "http" trace line (url
// without its query, status, bytes, try), never a header or a body, and one that failed also a
// warning. Destroying the client cancels what is in flight (those exchanges complete at once as
// ConnectionError "cancelled", without a trace or log line and without waiting for the network)
// and joins its thread; completions still queued then do nothing.
class HttpClient {
public:
    HttpClient(MainThreadQueue& queue, Logger& log, Trace& trace);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts an exchange (main thread). A refused address completes as ConnectionError in the
    // next message step, without touching the network.
    std::shared_ptr<HttpExchange> Send(HttpRequest request);

    // Exchanges started and not yet completed.
    std::size_t InFlight() const;
    // Waits, up to `seconds` of wall time, until every exchange started so far has its result
    // posted to the main-thread queue (it completes in the next message step); whether it came
    // to that. For runs on a simulated clock, whose frames must not depend on the network's speed.
    bool AwaitCompletions(double seconds);

    // The exchange run to its end on the calling thread (for threads of their own, such as a
    // native peer's); thread-safe, never traced or logged. Setting `*cancelled` from another
    // thread ends it soon as ConnectionError "cancelled".
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancelled = nullptr);

private:
    struct Worker;
    std::unique_ptr<Worker> _worker;
    MainThreadQueue& _queue;
    Logger& _log;
    Trace& _trace;
};

}  // namespace blush
