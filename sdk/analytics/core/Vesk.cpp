#include "sdk/analytics/core/Vesk.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/VeskAndroidPlugin.h"
#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "sdk/analytics/config/AdConfigs.h"
#include "sdk/analytics/config/RemoteConfigs.h"
#include "sdk/analytics/consent/IDFAUtilities.h"
#include "sdk/analytics/core/MonitoringSystem.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/core/VeskNetwork.h"
#include "sdk/analytics/core/VeskStudioAnalytics.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/LogData.h"
#include "sdk/analytics/records/OpenData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct VeskState {
    Ref<Vesk> instance;
    bool isInitStarted = false;
    bool isInit = false;
    bool isConsentSet = false;
    bool isGdprRequired = false;
};

VeskState& State() { return Engine::Current().Statics<VeskState>(); }

// The stored init response of a returning user; none when there is no file, or when the file
// cannot be read: then it is kept beside under a name of its own and the user counts as returning
// without a response, so the init call goes out and a good response writes a fresh file.
std::optional<InitResponse> ReadStoredResponse(bool& returning) {
    // Something else in the file's place (a folder) is kept aside like an unreadable file, so the
    // response can be stored again.
    const bool notAFile = Utilities::IsNotAFile(VeskBase::VESK_USER_DATA_STR);
    returning = notAFile || Utilities::IsFileExists(VeskBase::VESK_USER_DATA_STR);
    if (!returning) return std::nullopt;
    std::optional<InitResponse> stored;
    if (!notAFile && Utilities::TryJsonConvertByFileName(VeskBase::VESK_USER_DATA_STR, stored)) return stored;
    std::string error;
    const std::optional<std::string> aside = Utilities::SetAsideUnreadable(VeskBase::VESK_USER_DATA_STR, error);
    Engine::Current().Log().Error(std::string("(Vesk) the stored init response cannot be read") +
                                  (notAFile ? " (it is not a file); " : "; ") +
                                  (aside ? "it is kept as " + *aside : "it is left as it is (" + error + ")") +
                                  " and a new one is asked for");
    return std::nullopt;
}

}  // namespace

Vesk* Vesk::Instance() {
    VeskState& state = State();
    // An unsuccessful search is not remembered: while no component exists, each call searches the
    // scenes again.
    if (!state.instance) state.instance = Ref<Vesk>(Engine::Current().FindObjectOfType<Vesk>());
    return state.instance.Get();
}

bool Vesk::IsInitStarted() { return State().isInitStarted; }

bool Vesk::IsInit() { return State().isInit; }

bool Vesk::IsConsentSet() { return State().isConsentSet; }

bool Vesk::IsGdprRequiredFlag() { return State().isGdprRequired; }

void Vesk::SetInit(bool isInit) { State().isInit = isInit; }

bool Vesk::PassesGuards() {
    // Being uninitialised only warns; the missing object below is what stops an event.
    // VeskBase::Event tests the same flag, so an early event that passes logs this line twice.
    if (!IsInit()) Engine::Current().Log().Warning("Vesk SDK isn't init!");
    if (!Instance()) {
        Engine::Current().Log().Error("(Vesk) The SDK object is missing: no Vesk component in the loaded scenes");
        return false;
    }
    return true;
}

void Vesk::SendProgressionData(LevelEvent eventType, const CustomData* customData) {
    if (!PassesGuards()) return;
    Engine::Current().Log().Info(std::string(EnumText(eventType)) + " Type Progression Data");
    VeskBase::HandleProgressionData(eventType, customData);
    VeskBase::HandleMonitoringData(eventType);
}

void Vesk::SendCustomEvent(std::string_view type, const CustomData* customData) {
    if (PassesGuards()) VeskBase::Event(type, customData);
}

void Vesk::SendCustomEvent(std::string_view type, std::string_view jsonData) {
    if (PassesGuards()) VeskBase::Event(type, jsonData);
}

bool Vesk::IsGdprRequired(const InitResponse* response) {
    const bool required = response && response->gdpr_content != "null";
    State().isGdprRequired = required;
    return required;
}

// ---- Hooks --------------------------------------------------------------------------------

void Vesk::Awake() {
    Engine& engine = Engine::Current();
    if (engine.FindObjectsOfType<Vesk>(true).size() > 1) {
        engine.Destroy(GetGameObject());
        return;
    }
    engine.DontDestroyOnLoad(gameObject());
    // The game's analytics facade reports to this SDK and waits for it at start-up.
    if (!StudioAnalytics::Current()) VeskStudioAnalytics::InstallForCurrentEngine();
}

void Vesk::OnEnable() {
    _logSubscription = Engine::Current().Log().AddListener([this](const LogMessage& message) { HandleLog(message); });
}

void Vesk::OnDisable() { _logSubscription.Reset(); }

void Vesk::Start() {
    // Nothing has been read yet at this point.
    VeskBase::SetIsFirstOpen(VeskBase::Response() == nullptr);
    if (!initManually) Init();
}

void Vesk::Update() { MonitoringSystem::RecordFPS(); }

void Vesk::LateUpdate() { RequestQueueSystem::ProcessQueues(false); }

void Vesk::Init() {
    VeskState& state = State();
    if (state.isInitStarted) return;
    state.isInitStarted = true;
    if (VeskBase::AppID().empty()) {
        Engine::Current().Log().Error("(Vesk) APP ID empty");
        return;
    }
    StartCoroutine(InitAsync());
}

Routine Vesk::InitAsync() {
    Logger& log = Engine::Current().Log();
    bool returning = false;
    if (std::optional<InitResponse> stored = ReadStoredResponse(returning)) {
        VeskBase::SetIsFirstOpen(false);
        VeskBase::SetResponse(*stored);
        VeskBase::CurrentSession().SetResponseData(*stored);
        RemoteConfigs::SetRemoteConfigs(stored->remote_config);
        AdConfigs::SetAdConfigs(stored->ad_config);
        log.Info("----> Old User");
    } else if (returning) {
        VeskBase::SetIsFirstOpen(false);
        log.Info("----> Old User");
    } else {
        VeskBase::SetIsFirstOpen(true);
        log.Info("----> New User");
    }

    StartNativeSide();

    InitData initData = InitData::CreateInitData(VeskBase::CurrentSession().start_time);
    StartCoroutine(VeskNetwork::PostWithInitResponse(initData));
    co_await WaitUntil{[] { return VeskNetwork::isInitRequestDone(); }};
    co_await NextFrame{};

    if (VeskNetwork::isInitRequestSuccess()) {
        const InitResponse response = *VeskNetwork::initResponse();
        const InitData& sent = *VeskNetwork::initData();
        VeskNetwork::SetupOpenResponse(response, sent);
        const OpenData open = OpenData::CreateOpenData(VeskBase::CurrentSession().start_time, sent, response);
        StartCoroutine(VeskNetwork::DirectPost(VeskRequest(RequestType::OPEN, open)));
        co_await NextFrame{};
        co_await NextFrame{};
    }
    State().isInit = true;
    if (OnInitialized.HasSubscribers()) OnInitialized.Invoke();
}

void Vesk::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        RequestQueueSystem::SetProcessQueues(false);
        if (ProgressionTracker::IsLevelPlaying()) SendProgressionData(LevelEvent::Quit);
        if (IsInit()) {
            SendSessionData();
            RequestQueueSystem::ForceProcessQueue();
        }
        RequestQueueSystem::SaveQueues();
        return;
    }
    Engine::Current().Log().Info("Focus Gained");
    VeskBase::SetCurrentSession(SessionData::CreateSessionData());
    if (ProgressionTracker::LastPostedProgressionEvent() == LevelEvent::Quit) {
        ProgressionTracker::AddPausedDuration();
        ProgressionTracker::SetLevelPlaying(true);
    }
    RequestQueueSystem::RebuildQueue();
    RequestQueueSystem::SetProcessQueues(true);
}

void Vesk::OnApplicationQuit() {
    // A normal quit gives the posts in flight a moment; what is not answered stays in the
    // controller's outbox for the next start.
    if (auto* controller = dynamic_cast<DesktopVeskController*>(VeskAndroidPlugin::Controller().get()))
        controller->WaitForPosts(kQuitWaitSeconds);
}

void Vesk::StartNativeSide() {
    VeskAndroidPlugin::Init();
    if (auto* controller = dynamic_cast<DesktopVeskController*>(VeskAndroidPlugin::Controller().get())) {
        controller->HoldFailedPosts(
            [](std::function<void()> remove) { RequestQueueSystem::WhenFiled(std::move(remove)); });
    }
}

void Vesk::SendSessionData() {
    SessionData& session = VeskBase::CurrentSession();
    session.TrySetIdfaAndBuildNo();
    session.AssignEndTimeAndDuration(Utilities::Timestamp());
    RequestQueueSystem::AddToQueue(VeskRequest(RequestType::SESSION, session));
}

void Vesk::HandleLog(const LogMessage& message) {
    if (message.type != LogType::Error && message.type != LogType::Exception) return;
    const std::string kind = message.type == LogType::Error ? "error" : "exception";
    const std::string key =
        fmt::format("{0}_{1}_{2}_reported", kind, message.text, ProgressionTracker::GetPlayerLevel());
    SettingsStore& settings = Engine::Current().Settings();
    if (settings.HasKey(key)) return;
    LogData data;
    data.log_string = message.text;
    data.stack_trace = message.stackTrace;
    VeskBase::MonitoringData(kind, ToJson(data));
    settings.SetInt(key, 1);
}

// ---- The native side's entry points ---------------------------------------------------------

void Vesk::SendProcessQueue(VeskRequest request) {
    Vesk* sdk = Instance();
    if (!sdk || !sdk->IsActiveAndEnabled()) {
        RequestQueueSystem::TryAddFailedRequest(std::move(request));
        return;
    }
    sdk->StartCoroutine(VeskNetwork::Post(std::move(request)));
}

void Vesk::SuccessResponse(const std::string& json) {
    Logger& log = Engine::Current().Log();
    log.Info("Post Success");
    log.Info(json);
    RequestQueueSystem::SetProcessQueues(true);
}

void Vesk::FailedRequest(const std::string& json) {
    Logger& log = Engine::Current().Log();
    log.Info("Post Error");
    RequestQueueSystem::SetProcessQueues(true);
    VeskRequest request;
    std::string error;
    if (!FromJson(json, request, error)) {
        log.Warning("(Vesk) a failed request that cannot be read is dropped (" + error + "): " + Printable(json));
        return;
    }
    request.ReCreateUrl();
    RequestQueueSystem::TryAddFailedRequest(std::move(request));
}

void Vesk::SetConsentStatus(const std::string& status) {
    const IDFAStatus consent = IDFAUtilities::GetType(status);
    if (OnSetConsentStatus.HasSubscribers()) OnSetConsentStatus.Invoke(consent);
    State().isConsentSet = true;
}

void Vesk::ShowAlertCallBack() {
    if (OnShowAlertCallBack.HasSubscribers()) OnShowAlertCallBack.Invoke();
}

void Vesk::Reflect(Fields& fields) {
    fields.Field("initManually", initManually);
    // A native answer takes one text (ShowAlertCallBack none); anything else is not from the
    // native side.
    const auto answer = [this](std::string_view method, auto handle) {
        return [this, method, handle](const MessageArg& arg) {
            const std::string* text = std::get_if<std::string>(&arg);
            const std::optional<std::string> given = text ? std::optional<std::string>(*text) : std::nullopt;
            // The consent status is read from any text (an unknown one is NotDetermined).
            const bool accepted = method == VeskCallbacks::kSetConsentStatus ? given.has_value()
                                                                             : VeskCallbacks::Accepts(method, given);
            if (!accepted) {
                Engine::Current().Log().Error("(Vesk) " + std::string(method) + " refused: not a native answer");
                return;
            }
            handle(this, given.value_or(std::string()));
        };
    };
    fields.Method(VeskCallbacks::kSuccessResponse,
                  answer(VeskCallbacks::kSuccessResponse, [](Vesk* sdk, const std::string& text) { sdk->SuccessResponse(text); }));
    fields.Method(VeskCallbacks::kFailedRequest,
                  answer(VeskCallbacks::kFailedRequest, [](Vesk* sdk, const std::string& text) { sdk->FailedRequest(text); }));
    fields.Method(VeskCallbacks::kSetConsentStatus, answer(VeskCallbacks::kSetConsentStatus, [](Vesk* sdk, const std::string& text) {
                      sdk->SetConsentStatus(text);
                  }));
    fields.Method(VeskCallbacks::kShowAlertCallBack,
                  answer(VeskCallbacks::kShowAlertCallBack, [](Vesk* sdk, const std::string&) { sdk->ShowAlertCallBack(); }));
}

}  // namespace blush
