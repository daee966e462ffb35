#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/collector/CollectorConfig.h"
#include "app/collector/FaultInjector.h"
#include "app/collector/UuidGenerator.h"
#include "sdk/analytics/records/RequestType.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace blush::collector {

class CollectorStore;

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                           // 0: any free port
    std::size_t maxBodyBytes = 256 * 1024;  // larger bodies are answered 413
    // How long a read of the request may wait for the client's next bytes; a client that stops
    // sending (a body shorter than its Content-Length, a slow client) is cut off after it.
    std::chrono::milliseconds readTimeout{5000};
    FaultOptions faults;
};

// The collector's HTTP service: POST on each endpoint of the SDK's table
// (VeskRequest::EndpointPath), every accepted request stored before it is answered
// (docs/collector.md, "What it answers"), and GET of its page and of the JSON the page reads
// ("The page"). Requests are handled on a pool of threads; a slow client holds only its own.
class CollectorServer {
public:
    // `store` must outlive the server.
    CollectorServer(CollectorStore& store, CollectorConfig config, ServerOptions options);
    // Stops first.
    ~CollectorServer();
    CollectorServer(const CollectorServer&) = delete;
    CollectorServer& operator=(const CollectorServer&) = delete;

    // Binds the address and serves on threads of its own. False with the reason in `error` when
    // the address cannot be bound.
    bool Start(std::string& error);
    // Stops accepting connections, cuts answer delays short, lets the requests being handled
    // finish and joins every thread. Safe to call more than once.
    void Stop();

    // The port bound (the free one found for port 0); 0 before Start.
    int Port() const { return _port; }
    // "http://HOST:PORT" ("http://[::1]:PORT" for an IPv6 host).
    std::string Url() const;

    // The endpoint served at `path` ("/dev/v1/init": INIT); none for any other path.
    static std::optional<RequestType> EndpointAt(std::string_view path);
    // Whether `path` is one of the page's: "/", its style and script, "/api/report.json" or
    // "/api/activity.json".
    static bool IsPagePath(std::string_view path);

    // Answers one request as the serving threads do (also without Start, for a request read
    // some other way than from a socket).
    void Handle(const httplib::Request& request, httplib::Response& response);

private:
    struct Http;
    // What a request gets.
    struct Reply {
        int status = 200;
        std::string body;
        bool json = false;  // the body is JSON (else plain text)
        bool drop = false;  // the connection is closed instead
    };
    // What a request of the page gets.
    struct PageReply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        bool html = false;  // the page itself, which carries its content security policy
    };

    // The page's paths are neither delayed nor failed on purpose: the injection is for the SDK.
    void HandlePage(const httplib::Request& request, httplib::Response& response);
    PageReply AnswerPage(const httplib::Request& request) const;
    Reply Decide(const httplib::Request& request);
    Reply Accept(RequestType type, const httplib::Request& request);
    // The init answer, with the configured values, for the user `userId`.
    std::string InitAnswer(const std::string& userId);
    void WaitBeforeAnswering();

    CollectorStore& _store;
    const CollectorConfig _config;
    const ServerOptions _options;
    FaultInjector _faults;
    UuidGenerator _userIds;

    std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;

    int _port = 0;
    std::unique_ptr<Http> _http;
    std::atomic<bool> _listenEnded{false};
    std::thread _thread;
};

}  // namespace blush::collector
