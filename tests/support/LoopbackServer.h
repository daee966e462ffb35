#pragma once

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace blush::test {

// One request as the loopback server received it.
struct ReceivedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // after '?', as sent; empty when none
    // The header lines as sent (names in the client's case), sorted by name ignoring case: the
    // server keeps no wire order. Only what came over the wire, nothing the server adds; a
    // header with an empty value is dropped by the server library and not seen here.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    bool HasHeader(std::string_view name) const { return Find(name) != nullptr; }
    // The first value of the header so named (in any case); empty when there is none.
    std::string Header(std::string_view name) const {
        const auto* found = Find(name);
        return found ? found->second : std::string();
    }
    // Every header name, lower-cased, in the order of `headers`.
    std::vector<std::string> HeaderNames() const {
        std::vector<std::string> names;
        for (const auto& header : headers)
            names.push_back(Lower(header.first));
        return names;
    }

    static std::string Lower(std::string_view text) {
        std::string lower(text);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }

private:
    const std::pair<std::string, std::string>* Find(std::string_view name) const {
        const std::string wanted = Lower(name);
        for (const auto& header : headers) {
            if (Lower(header.first) == wanted)
                return &header;
        }
        return nullptr;
    }
};

// What the loopback server answers.
struct CannedReply {
    // Every field has a default, so designated initializers may leave any out.
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>>
        headers{};  // extra response headers ("Location", ...)
    // Waited before answering (for time-outs and requests in flight); cut short when the server
    // is destroyed, so a test never waits for it at teardown.
    double delaySeconds = 0.0;
    // Sent in small chunks without a Content-Length, instead of in one piece with one.
    bool chunked = false;
};

// A real HTTP/1.1 server on 127.0.0.1, for tests of anything that talks HTTP; or HTTPS, when
// made with a certificate and its key (see TestCertificate.h).
//
// - Construction binds a free port and starts listening on a thread of its own; destruction
//   stops it and joins every thread (a reply's delay is cut short). Declare it before the
//   client under test, so the client (and its connections) go first.
// - Every request of the methods GET, HEAD, POST, PUT, PATCH, DELETE and OPTIONS on any path is
//   recorded (method, path, query, headers, body) before it is answered.
// - The answer for a path is, in this order: its responder (SetResponder), its canned reply
//   (SetReply), the default reply (SetDefaultReply; at first 200 with an empty body).
// - Each connection serves one request (the server answers with "Connection: close").
// - Every member may be called from any thread.
//
//     LoopbackServer server;
//     server.SetReply("/events", {.status = 500, .body = "try later"});
//     ... send to server.Url("/events") ...
//     ASSERT_EQ(server.RequestCount(), 1u);
//     EXPECT_EQ(server.Requests()[0].body, "...");
class LoopbackServer {
public:
    using Responder = std::function<CannedReply(const ReceivedRequest&)>;

    LoopbackServer() : _server(std::make_unique<httplib::Server>()) { Start(); }
    // Speaks TLS with `certificate` and its `key` (the server holds references of its own).
    LoopbackServer(X509* certificate, EVP_PKEY* key)
        : _server(std::make_unique<httplib::SSLServer>(certificate, key)), _tls(true) {
        if (!_server->is_valid())
            throw std::runtime_error("the loopback server cannot use its certificate");
        Start();
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        _server->stop();
        _thread.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:PORT" (https for a TLS server) followed by `pathAndQuery` ("/events?x=1").
    std::string Url(std::string_view pathAndQuery = "/") const {
        return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) +
               std::string(pathAndQuery);
    }

    void SetReply(const std::string& path, CannedReply reply) {
        std::lock_guard lock(_mutex);
        _replies[path] = std::move(reply);
    }
    // `responder` runs on a server thread for each request on `path`, without the server's lock.
    void SetResponder(const std::string& path, Responder responder) {
        std::lock_guard lock(_mutex);
        _responders[path] = std::move(responder);
    }
    void SetDefaultReply(CannedReply reply) {
        std::lock_guard lock(_mutex);
        _defaultReply = std::move(reply);
    }

    std::vector<ReceivedRequest> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(_mutex);
        return _requests.size();
    }
    void ClearRequests() {
        std::lock_guard lock(_mutex);
        _requests.clear();
    }
    // Blocks until `count` requests have arrived in all, or `timeoutSeconds` passed; whether
    // they arrived. For synchronising with a client on another thread.
    bool WaitForRequests(std::size_t count, double timeoutSeconds = 30.0) const {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                 [&] { return _requests.size() >= count; });
    }

private:
    // Binds a free port and listens on a thread of its own.
    void Start() {
        _server->set_keep_alive_max_count(1);
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        };
        _server->Get(".*", handler);
        _server->Post(".*", handler);
        _server->Put(".*", handler);
        _server->Patch(".*", handler);
        _server->Delete(".*", handler);
        _server->Options(".*", handler);
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0)
            throw std::runtime_error("the loopback server found no free port");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // A stop that came before the listening loop started would be missed, and the
        // destructor would wait for ever.
        while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static ReceivedRequest Record(const httplib::Request& request) {
        ReceivedRequest received;
        received.method = request.method;
        received.path = request.path;
        const std::size_t question = request.target.find('?');
        if (question != std::string::npos)
            received.query = request.target.substr(question + 1);
        for (const auto& [name, value] : request.headers) {
            // Added by the server for its handlers; never on the wire.
            static const char* const kServerSide[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",
                                                      "LOCAL_PORT"};
            if (std::find(std::begin(kServerSide), std::end(kServerSide), name) !=
                std::end(kServerSide))
                continue;
            received.headers.emplace_back(name, value);
        }
        received.body = request.body;
        return received;
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest received = Record(request);
        CannedReply reply;
        Responder responder;
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(received);
            if (const auto found = _responders.find(received.path); found != _responders.end()) {
                responder = found->second;
            } else if (const auto canned = _replies.find(received.path); canned != _replies.end()) {
                reply = canned->second;
            } else {
                reply = _defaultReply;
            }
        }
        _changed.notify_all();
        if (responder)
            reply = responder(received);
        if (reply.delaySeconds > 0.0) {
            std::unique_lock lock(_mutex);
            _changed.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                              [&] { return _stopping; });
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        if (!reply.chunked) {
            response.set_content(reply.body, reply.contentType);
            return;
        }
        response.set_chunked_content_provider(
            reply.contentType,
            [body = std::move(reply.body)](std::size_t offset, httplib::DataSink& sink) {
                constexpr std::size_t kChunk = 7;
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body.data() + offset, std::min(kChunk, body.size() - offset));
            });
    }

    std::unique_ptr<httplib::Server> _server;
    bool _tls = false;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _stopping = false;
    std::vector<ReceivedRequest> _requests;
    std::map<std::string, CannedReply> _replies;
    std::map<std::string, Responder> _responders;
    CannedReply _defaultReply;
};

}  // namespace blush::test
