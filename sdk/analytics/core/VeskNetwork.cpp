#include "sdk/analytics/core/VeskNetwork.h"

#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/config/AdConfigs.h"
#include "sdk/analytics/config/RemoteConfigs.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct NetworkState {
    bool isInitRequestDone = false;
    bool isInitRequestSuccess = false;
    std::optional<InitResponse> initResponse;
    std::optional<InitData> initData;
    bool toldOff = false;
    double timeoutSeconds = 30.0;
};

NetworkState& State() { return Engine::Current().Statics<NetworkState>(); }

// A direct call's exchange: POST of the request's body to its url with the two headers.
HttpRequest DirectRequest(const VeskRequest& request) {
    HttpRequest http;
    http.method = "POST";
    http.url = request.url;
    http.body = request.data;
    http.headers.emplace_back("Content-Type", "application/json");
    http.headers.emplace_back("x-app-id", VeskBase::AppID());
    http.timeoutSeconds = State().timeoutSeconds;
    return http;
}

bool IsBlank(std::string_view text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

bool VeskNetwork::isInitRequestDone() { return State().isInitRequestDone; }

bool VeskNetwork::isInitRequestSuccess() { return State().isInitRequestSuccess; }

const std::optional<InitResponse>& VeskNetwork::initResponse() { return State().initResponse; }

const std::optional<InitData>& VeskNetwork::initData() { return State().initData; }

void VeskNetwork::SetTimeout(double seconds) { State().timeoutSeconds = seconds; }

bool VeskNetwork::IsOff() {
    if (!VeskBase::ServiceBaseUrl().empty()) return false;
    NetworkState& state = State();
    if (!state.toldOff) {
        state.toldOff = true;
        // The shipped game has no service: a fact of the run, not something gone wrong.
        Engine::Current().Log().Info(
            "(Vesk) no service address (VeskSettings, VESK_BASE_URL or --vesk-url): the network is off; requests are "
            "queued and kept in the queue file");
    }
    return true;
}

Routine VeskNetwork::PostWithInitResponse(InitData initData) {
    Logger& log = Engine::Current().Log();
    const VeskRequest request(RequestType::INIT, initData);
    HttpRequest http = DirectRequest(request);
    log.Info("(Vesk) Request Data: " + request.data);
    if (IsOff()) {
        log.Info("Request Result " + std::string(HttpResultName(HttpResult::ConnectionError)));
        State().isInitRequestDone = true;
        log.Info("Init Request Complete");
        co_return;
    }
    const std::shared_ptr<HttpExchange> exchange = Engine::Current().Http().Send(std::move(http));
    co_await Poll{*exchange};

    NetworkState& state = State();
    const HttpResponse& response = exchange->Response();
    log.Info("Request Result " + std::string(HttpResultName(response.result)));
    if (response.result != HttpResult::Success) {
        log.Info(PrintableText(response.error));
        state.isInitRequestDone = true;
    } else if (response.responseCode == 200) {
        if (IsBlank(response.body)) {
            state.isInitRequestDone = true;
        } else {
            InitResponse received;
            std::string error;
            if (!FromJson(response.body, received, error)) {
                log.Warning("(Vesk) the init response is not readable: " + PrintableText(error));
                state.isInitRequestDone = true;
                co_return;
            }
            state.initData = std::move(initData);
            state.initResponse = std::move(received);
            log.Info("(Vesk Raw) " + PrintableText(response.body));
            log.Info("Init Request Success");
            state.isInitRequestSuccess = true;
            state.isInitRequestDone = true;
        }
    } else {
        log.Info(std::to_string(response.responseCode));
        state.isInitRequestDone = true;
    }
    log.Info("Init Request Complete");
}

Routine VeskNetwork::DirectPost(VeskRequest request) {
    if (IsOff()) co_return;
    const std::shared_ptr<HttpExchange> exchange = Engine::Current().Http().Send(DirectRequest(request));
    co_await Poll{*exchange};
    Engine::Current().Log().Info("(Vesk) Open Status Code: " + std::to_string(exchange->Response().responseCode));
    co_await NextFrame{};
}

Routine VeskNetwork::Post(VeskRequest request) {
    const std::int64_t now = Utilities::Timestamp();
    std::int64_t since = 0;
    if (__builtin_sub_overflow(now, request.lastTryTS, &since)) since = 0;
    Engine::Current().Log().Info(std::to_string(request.tryCount) + " - " + std::to_string(since) + " -> " +
                                 PrintableText(request.url));
    ++request.tryCount;
    request.lastTryTS = now;
    if (request.userId.empty()) co_return;
    if (VeskAndroidPlugin::HasController()) {
        VeskAndroidPlugin::VeskPost(request.url, request.data, VeskBase::AppID(), request.tryCount,
                                    request.lastTryTS);
    } else {
        // Nothing can send it now; it waits in the failed list instead of being lost.
        RequestQueueSystem::TryAddFailedRequest(std::move(request));
    }
    co_await NextFrame{};
}

void VeskNetwork::SetupOpenResponse(InitResponse response, const InitData& /*initData*/) {
    Engine& engine = Engine::Current();
    if (const InitResponse* stored = VeskBase::Response()) response.geo_data = stored->geo_data;
    const std::string json = ToJson(response);
    engine.Log().Info(json);
    Utilities::SaveToFile(VeskBase::VESK_USER_DATA_STR, json);
    VeskBase::SetResponse(response);

    const std::string previous = engine.Settings().GetString(VeskBase::VESK_USER_ID_STR, "");
    engine.Settings().SetString(VeskBase::VESK_USER_ID_STR, response.user_id);
    if (!previous.empty() && previous != response.user_id) {
        CustomData identity;
        identity.AddObject("old_user_id", previous);
        identity.AddObject("new_user_id", response.user_id);
        Vesk::SendCustomEvent("user_identity", &identity);
    }
    VeskBase::CurrentSession().SetResponseData(response);
    RemoteConfigs::SetRemoteConfigs(response.remote_config);
    AdConfigs::SetAdConfigs(response.ad_config);
}

}  // namespace blush
