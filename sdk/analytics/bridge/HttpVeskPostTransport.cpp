#include "sdk/analytics/bridge/HttpVeskPostTransport.h"

#include <chrono>

#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Reflection.h"
#include "sdk/analytics/util/JsonRecordReader.h"
#include "sdk/analytics/util/RecordJson.h"

namespace blush {

namespace {

// The one member of a body that the rebuilt record needs.
struct BodyUserId {
    std::string user_id;
    void Reflect(Fields& fields) { fields.Field("user_id", user_id); }
};

std::string UserIdOf(std::string_view body) {
    JsonRecordReader reader(body);
    BodyUserId record;
    if (reader.BeginRoot()) record.Reflect(reader);
    // Read quietly: a body that is not a record simply has no user id.
    if (!reader.EndRoot() || !reader.Mistyped().empty()) return {};
    return record.user_id;
}

std::string_view PathOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    const std::size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t slash = url.find('/', authority);
    if (slash == std::string_view::npos) return {};
    std::string_view path = url.substr(slash);
    return path.substr(0, path.find_first_of("?#"));
}

RequestType TypeOfUrl(std::string_view url) {
    const std::string_view path = PathOf(url);
    for (auto i = static_cast<std::int32_t>(RequestType::INIT); i < static_cast<std::int32_t>(RequestType::TEST); ++i) {
        const auto type = static_cast<RequestType>(i);
        if (path == VeskRequest::EndpointPath(type)) return type;
    }
    return RequestType::TEST;
}

// Main thread: the answer message, then the delivery task, both in the next message step.
void Deliver(MainThreadQueue& queue, const VeskCallbacks& answer, const HttpVeskPostTransport::Delivered& delivered,
             VeskPostCall call, VeskPostOutcome outcome, std::string text) {
    if (outcome.result == HttpResult::Success)
        answer.SuccessResponse(std::move(text));
    else
        answer.FailedRequest(std::move(text));
    if (delivered) {
        queue.Post([delivered, call = std::move(call), outcome = std::move(outcome)] { delivered(call, outcome); });
    }
}

}  // namespace

HttpVeskPostTransport::HttpVeskPostTransport(MainThreadQueue& queue, Delivered delivered)
    : _queue(queue), _delivered(std::move(delivered)) {}

HttpVeskPostTransport::~HttpVeskPostTransport() {
    {
        std::lock_guard lock(_mutex);
        _cancelled = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

HttpRequest HttpVeskPostTransport::MakeRequest(const VeskPostCall& call) {
    HttpRequest request;
    request.method = "POST";
    request.url = call.url;
    request.body = call.body;
    request.headers = {{"Content-Type", "application/json"}, {"x-app-id", call.gameID}};
    request.connectTimeoutSeconds = kConnectTimeoutSeconds;
    request.timeoutSeconds = kTimeoutSeconds;
    request.tryCount = call.tryCount;
    return request;
}

VeskRequest HttpVeskPostTransport::RebuildRequest(const VeskPostCall& call) {
    VeskRequest request;
    request.url = call.url;
    request.data = call.body;
    request.tryCount = call.tryCount;
    request.lastTryTS = call.lastTryTS;
    request.userId = UserIdOf(call.body);
    request.requestType = TypeOfUrl(call.url);
    return request;
}

void HttpVeskPostTransport::Send(const VeskPostCall& call, const VeskCallbacks& answer) {
    std::string failedJson = ToJson(RebuildRequest(call));
    std::string problem;
    if (!HttpUrlAllowed(call.url, problem)) {
        VeskPostOutcome refused;
        refused.error = call.url.empty() ? std::string("no URL (no service address)") : "refused: " + problem;
        Deliver(_queue, answer, _delivered, call, std::move(refused), std::move(failedJson));
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(Job{call, MakeRequest(call), std::move(failedJson), answer});
    }
    if (!_worker.joinable())
        _worker = std::thread([this] { Run(); });
    else
        _wake.notify_one();
}

void HttpVeskPostTransport::Run() {
    for (;;) {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _cancelled || !_jobs.empty(); });
        if (_cancelled) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _sending = true;
        lock.unlock();

        HttpResponse response = HttpClient::Perform(job.request, &_cancelled);
        // A cancelled exchange is dropped unanswered: the outbox keeps the post.
        if (_cancelled) return;

        VeskPostOutcome outcome;
        outcome.result = response.result;
        outcome.status = response.responseCode;
        outcome.bytes = response.body.size();
        outcome.error = std::move(response.error);
        std::string text = response.result == HttpResult::Success ? std::move(response.body) : std::move(job.failedJson);
        _queue.Post([queue = &_queue, delivered = _delivered, job = std::move(job), outcome = std::move(outcome),
                     text = std::move(text)]() mutable {
            Deliver(*queue, job.answer, delivered, std::move(job.call), std::move(outcome), std::move(text));
        });
        lock.lock();
        _sending = false;
        lock.unlock();
        _idle.notify_all();
    }
}

bool HttpVeskPostTransport::WaitUntilIdle(double seconds) {
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return _jobs.empty() && !_sending; });
}

}  // namespace blush
