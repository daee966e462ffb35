#include "app/collector/CollectorServer.h"

#include <httplib.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <map>
#include <utility>

#include "app/collector/ActivityFigures.h"
#include "app/collector/ActivityJson.h"
#include "app/collector/BodyFields.h"
#include "app/collector/CollectedRequest.h"
#include "app/collector/CollectorStore.h"
#include "app/collector/ConnectionDrop.h"
#include "app/collector/DashboardFiles.h"
#include "app/collector/ReportFigures.h"
#include "app/collector/ReportJson.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/JsonRecordWriter.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush::collector {

namespace {

constexpr std::array kEndpoints = {
    RequestType::INIT,  RequestType::SESSION,    RequestType::OPEN,   RequestType::PROGRESSION,
    RequestType::EVENT, RequestType::MONITORING, RequestType::REVENUE};

// How long an idle connection is kept open for the client's next request, in seconds.
constexpr time_t kKeepAliveSeconds = 2;

// Headers the HTTP server adds for its handlers; they never came over the wire.
constexpr std::array<std::string_view, 4> kServerSideHeaders = {"REMOTE_ADDR", "REMOTE_PORT",
                                                                "LOCAL_ADDR", "LOCAL_PORT"};

// The JSON the page reads.
constexpr std::string_view kReportPath = "/api/report.json";
constexpr std::string_view kActivityPath = "/api/activity.json";
// How many of the newest requests the activity gives: by default, and at most.
constexpr std::size_t kDefaultNewest = 50;
constexpr std::size_t kMostNewest = 500;

// The page runs its own script and style and reads the collector's JSON; nothing else is
// loaded, and no markup a request body might smuggle in could run or send anything.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self' data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

constexpr const char* kJsonType = "application/json; charset=utf-8";

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The request's headers as a JSON object: names in lower case, in name order; a name sent more
// than once gets its values joined with ", ", as HTTP allows.
std::string HeadersJson(const httplib::Headers& headers) {
    std::map<std::string, std::string> joined;
    for (const auto& [name, value] : headers) {
        if (std::find(kServerSideHeaders.begin(), kServerSideHeaders.end(), name) !=
            kServerSideHeaders.end())
            continue;
        std::string& entry = joined[Lower(name)];
        if (!entry.empty())
            entry += ", ";
        entry += value;
    }
    std::string json = "{";
    for (const auto& [name, value] : joined) {
        if (json.size() > 1)
            json += ',';
        JsonRecordWriter::AppendString(json, name);
        json += ':';
        JsonRecordWriter::AppendString(json, value);
    }
    return json + "}";
}

std::string TooLarge(std::size_t limit) {
    return "the body is larger than " + std::to_string(limit) + " bytes";
}

// Time-outs, the body limit, `handler` for every method and path, and reasons in the answers the
// server library gives by itself (a request it cannot read, a body over the limit).
void Configure(httplib::Server& server, const ServerOptions& options,
               const httplib::Server::Handler& handler) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options.readTimeout);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(options.readTimeout - seconds);
    server.set_read_timeout(seconds.count(), micros.count());
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_payload_max_length(options.maxBodyBytes);

    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    const std::size_t limit = options.maxBodyBytes;
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [limit](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            std::string reason = "the request could not be read";
            if (response.status == 413)
                reason = TooLarge(limit);
            if (response.status == 404)
                reason = "no endpoint at " + request.path;
            response.set_content(reason + "\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr thrown) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& failure) {
                what = failure.what();
            } catch (...) {
            }
            response.status = 500;
            response.set_content("internal error: " + what + "\n", "text/plain");
        });
}

std::string EndpointList() {
    std::string list;
    for (const RequestType type : kEndpoints) {
        if (!list.empty())
            list += ", ";
        list += VeskRequest::EndpointPath(type);
    }
    return list;
}

// The `limit` query parameter: kDefaultNewest when it is not given, a larger number cut down to
// kMostNewest; none when it is not a whole number.
std::optional<std::size_t> NewestLimit(const httplib::Request& request) {
    if (!request.has_param("limit"))
        return kDefaultNewest;
    const std::string text = request.get_param_value("limit");
    if (text.empty())
        return std::nullopt;
    std::size_t limit = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        limit = std::min(limit * 10 + static_cast<std::size_t>(c - '0'), kMostNewest);
    }
    return limit;
}

}  // namespace

struct CollectorServer::Http {
    httplib::Server server;
};

CollectorServer::CollectorServer(CollectorStore& store, CollectorConfig config,
                                 ServerOptions options)
    : _store(store),
      _config(std::move(config)),
      _options(std::move(options)),
      _faults(_options.faults) {}

CollectorServer::~CollectorServer() {
    Stop();
}

std::optional<RequestType> CollectorServer::EndpointAt(std::string_view path) {
    for (const RequestType type : kEndpoints) {
        if (VeskRequest::EndpointPath(type) == path)
            return type;
    }
    return std::nullopt;
}

bool CollectorServer::IsPagePath(std::string_view path) {
    return path == kReportPath || path == kActivityPath || FindDashboardFile(path).has_value();
}

std::string CollectorServer::Url() const {
    const bool ipv6 = _options.host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + _options.host + "]" : _options.host) + ":" +
           std::to_string(_port);
}

bool CollectorServer::Start(std::string& error) {
    if (_http) {
        error = "the server is started already";
        return false;
    }
    _http = std::make_unique<Http>();
    httplib::Server& server = _http->server;
    Configure(server, _options,
              [this](const httplib::Request& request, httplib::Response& response) {
                  Handle(request, response);
              });
    if (_options.port == 0) {
        _port = server.bind_to_any_port(_options.host);
    } else {
        _port = server.bind_to_port(_options.host, _options.port) ? _options.port : -1;
    }
    if (_port <= 0) {
        _port = 0;
        error = "cannot listen on " + _options.host + ":" + std::to_string(_options.port) +
                " (is the port taken, or the host not this machine's?)";
        return false;
    }
    _thread = std::thread([this] {
        // The handler threads start from this one and inherit its mask: a client that goes away
        // mid-answer must not raise SIGPIPE, and the stop signals belong to whoever waits for them.
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGPIPE);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        _http->server.listen_after_bind();
        _listenEnded = true;
    });
    // A stop that came before the listening loop started would be missed, and Stop would wait
    // for ever.
    while (!server.is_running() && !_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void CollectorServer::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    if (_http)
        _http->server.stop();
    if (_thread.joinable())
        _thread.join();
}

void CollectorServer::Handle(const httplib::Request& request, httplib::Response& response) {
    if (IsPagePath(request.path)) {
        HandlePage(request, response);
        return;
    }
    const Reply reply = Decide(request);
    WaitBeforeAnswering();
    if (reply.drop) {
        ShutDownConnection(request.remote_addr, request.remote_port, _port);
        // Should the socket not be found, the answer still breaks off: the server sends the
        // head, then the body fails and the connection is closed.
        response.set_content_provider(
            1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.status = reply.status;
    if (reply.status == 405)
        response.set_header("Allow", "POST");
    response.set_content(reply.json ? reply.body : reply.body + "\n",
                         reply.json ? "application/json" : "text/plain");
}

CollectorServer::Reply CollectorServer::Decide(const httplib::Request& request) {
    const auto type = EndpointAt(request.path);
    if (!type)
        return {404, "no endpoint at " + request.path + "; the endpoints are " + EndpointList() +
                         ", and the collector's page is at /"};
    if (request.method != "POST")
        return {405, "only POST is served at " + request.path};
    return Accept(*type, request);
}

CollectorServer::Reply CollectorServer::Accept(RequestType type, const httplib::Request& request) {
    const std::int64_t receivedMs = NowMs();
    if (!request.has_header("x-app-id"))
        return {401, "no x-app-id header"};
    const std::string appId = request.get_header_value("x-app-id");
    if (!_config.Knows(appId))
        return {401, "unknown app id \"" + appId + "\""};
    if (request.body.size() > _options.maxBodyBytes)
        return {413, TooLarge(_options.maxBodyBytes)};
    std::string reason;
    auto fields = BodyFields::Read(request.body, type == RequestType::REVENUE, reason);
    if (!fields)
        return {400, reason};

    switch (_faults.Next(type)) {
        case Fault::Fail:
            return {500, "injected failure"};
        case Fault::Drop:
            return {.status = 0, .body = {}, .json = false, .drop = true};
        case Fault::None:
            break;
    }

    CollectedRequest collected;
    collected.endpoint = Utilities::ToLowerString(type);
    collected.appId = appId;
    collected.headers = HeadersJson(request.headers);
    collected.body = request.body;
    collected.receivedMs = receivedMs;
    collected.fields = std::move(*fields);
    if (type == RequestType::INIT) {
        // An install is known by the id it is given, though its init body had none.
        if (collected.fields.userId.empty())
            collected.fields.userId = _userIds.Next();
        collected.answer = InitAnswer(collected.fields.userId);
    } else {
        collected.answer = "{}";
    }
    std::string error;
    const auto added = _store.Add(collected, error);
    if (!added)
        return {500, "the request could not be stored: " + error};
    return {200, added->answer, true};
}

void CollectorServer::HandlePage(const httplib::Request& request, httplib::Response& response) {
    const PageReply reply = AnswerPage(request);
    response.status = reply.status;
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "no-store");
    if (reply.html)
        response.set_header("Content-Security-Policy", kPagePolicy);
    if (reply.status == 405)
        response.set_header("Allow", "GET, HEAD");
    response.set_content(reply.body, reply.contentType);
}

CollectorServer::PageReply CollectorServer::AnswerPage(const httplib::Request& request) const {
    // The HTTP library answers HEAD through the GET handlers and leaves the body out.
    if (request.method != "GET" && request.method != "HEAD")
        return {.status = 405, .body = "only GET is served at " + request.path + "\n"};
    if (const auto file = FindDashboardFile(request.path)) {
        return {.status = 200,
                .body = std::string(file->content),
                .contentType = std::string(file->contentType),
                .html = file->path == "/"};
    }

    const bool report = request.path == kReportPath;
    const auto limit = report ? std::optional<std::size_t>() : NewestLimit(request);
    if (!report && !limit) {
        return {.status = 400,
                .body = "limit must be a whole number (at most " + std::to_string(kMostNewest) +
                        " are given), got \"" + request.get_param_value("limit") + "\"\n"};
    }
    const std::string app = request.get_param_value("app");
    std::string error;
    const auto rows = _store.Requests(app, error);
    if (!rows)
        return {.status = 500, .body = "the stored requests could not be read: " + error + "\n"};
    if (report) {
        return {.status = 200,
                .body = ReportJson(ReportFigures::Compute(*rows, app)),
                .contentType = kJsonType};
    }
    auto newest = _store.Newest(app, *limit, error);
    if (!newest)
        return {.status = 500, .body = "the newest requests could not be read: " + error + "\n"};
    return {.status = 200,
            .body = ActivityJson(ActivityFigures::Compute(*rows, std::move(*newest))),
            .contentType = kJsonType};
}

std::string CollectorServer::InitAnswer(const std::string& userId) {
    InitResponse response;
    response.user_id = userId;
    response.ab_test_id = _config.abTestId;
    response.remote_config = _config.remoteConfig;
    response.ad_config = _config.adConfig;
    response.gdpr_content = _config.gdprContent;
    return ToJson(response);
}

void CollectorServer::WaitBeforeAnswering() {
    if (_options.faults.delayMs <= 0)
        return;
    std::unique_lock lock(_mutex);
    _stopped.wait_for(lock, std::chrono::milliseconds(_options.faults.delayMs),
                      [this] { return _stopping; });
}

}  // namespace blush::collector
