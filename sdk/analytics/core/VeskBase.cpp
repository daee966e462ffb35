#include "sdk/analytics/core/VeskBase.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "sdk/analytics/config/VeskSettingsSO.h"
#include "sdk/analytics/core/LevelEvent.h"
#include "sdk/analytics/core/MonitoringSystem.h"
#include "sdk/analytics/core/ProgressionTracker.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/MonitoringData.h"
#include "sdk/analytics/records/ProgressionData.h"
#include "sdk/analytics/records/RevenueData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct VeskBaseState {
    std::string appID;
    std::optional<InitResponse> response;
    bool isFirstOpen = false;
    std::optional<SessionData> currentSession;
    // Stays with two empty functions until they are set through Native(), so whoever calls them
    // must test them first.
    VeskBase::NativeIdentity native;
};

VeskBaseState& State() { return Engine::Current().Statics<VeskBaseState>(); }

// No bag gives an empty text, not an empty JSON object. The bag is read at once and may be changed
// or freed after the send call.
std::string CustomJson(const CustomData* customData) {
    return customData ? Utilities::BuildCustomJson(*customData) : std::string();
}

// Works for any record with `type` and `custom_data`. Monitoring records carry `log_data` instead
// and so have their own function below.
template <class Record>
void QueueTyped(std::string_view type, std::string customData, RequestType requestType, Record record) {
    record.type = type;
    record.custom_data = std::move(customData);
    RequestQueueSystem::AddToQueue(VeskRequest(requestType, record));
}

void QueueMonitoring(std::string_view type, std::string logData) {
    // Built in a free function because inside VeskBase the name MonitoringData means the member
    // functions and would hide this record template.
    auto record = MonitoringData<std::string>::CreateMonitoringData();
    record.type = type;
    record.log_data = std::move(logData);
    RequestQueueSystem::AddToQueue(VeskRequest(RequestType::MONITORING, record));
}

// Whether `event` may follow the last accepted event. An unknown last event blocks nothing, so
// the SDK never stays stuck on it.
bool FollowsLastEvent(LevelEvent event) {
    switch (ProgressionTracker::LastPostedProgressionEvent()) {
        case LevelEvent::Start: return event != LevelEvent::Start;
        case LevelEvent::Fail:
        case LevelEvent::Complete: return event == LevelEvent::Start;
        case LevelEvent::None:
        case LevelEvent::Quit:
        default: return true;
    }
}

std::invalid_argument NotALevelEvent(LevelEvent eventType) {
    return std::invalid_argument("eventType: " + std::to_string(static_cast<int>(eventType)) +
                                 " is not a level start, fail, completion or quit");
}

}  // namespace

VeskBase::NativeIdentity& VeskBase::Native() { return State().native; }

const std::string& VeskBase::AppID() {
    VeskBaseState& state = State();
    // Once a non-empty id has been read it is kept for the engine run, and later changes to the
    // settings no longer reach it. The address and the key below are read from the settings at
    // each call.
    if (state.appID.empty()) state.appID = VeskSettingsSO::Of(Engine::Current()).AppID;
    return state.appID;
}

const std::string& VeskBase::ServiceBaseUrl() { return VeskSettingsSO::Of(Engine::Current()).ServiceBaseUrl; }

const std::string& VeskBase::SecretKey() { return VeskSettingsSO::Of(Engine::Current()).SecretKey; }

const InitResponse* VeskBase::Response() {
    const auto& response = State().response;
    // Points into the stored state. SetResponse replaces or clears what is there, so fetch the
    // pointer again after it and do not keep it.
    return response ? &*response : nullptr;
}

void VeskBase::SetResponse(std::optional<InitResponse> response) { State().response = std::move(response); }

bool VeskBase::IsFirstOpen() { return State().isFirstOpen; }

void VeskBase::SetIsFirstOpen(bool isFirstOpen) { State().isFirstOpen = isFirstOpen; }

SessionData& VeskBase::CurrentSession() {
    VeskBaseState& state = State();
    // Even a plain read opens a session if there is none, so do not call this just to find out
    // whether one exists.
    if (!state.currentSession) state.currentSession = SessionData::CreateSessionData();
    return *state.currentSession;
}

void VeskBase::SetCurrentSession(SessionData session) { State().currentSession = std::move(session); }

void VeskBase::WarnIfNotInit() {
    if (!Vesk::IsInit()) Engine::Current().Log().Warning("Vesk SDK isn't init!");
}

void VeskBase::Event(std::string_view type, const CustomData* customData) {
    WarnIfNotInit();
    QueueTyped(type, CustomJson(customData), RequestType::EVENT, EventData::CreateEventData());
}

void VeskBase::Event(std::string_view type, std::string_view jsonData) {
    WarnIfNotInit();
    // The text is copied, so the view need only last for this call. It is not checked to be valid
    // JSON here.
    QueueTyped(type, std::string(jsonData), RequestType::EVENT, EventData::CreateEventData());
}

void VeskBase::RevenueEvent(std::string_view type, const CustomData* customData) {
    WarnIfNotInit();
    QueueTyped(type, CustomJson(customData), RequestType::REVENUE, RevenueData::CreateRevenueData());
}

void VeskBase::RevenueEvent(std::string_view type, std::string_view jsonData) {
    WarnIfNotInit();
    QueueTyped(type, std::string(jsonData), RequestType::REVENUE, RevenueData::CreateRevenueData());
}

void VeskBase::MonitoringData(std::string_view type, std::string_view jsonData) {
    WarnIfNotInit();
    QueueMonitoring(type, std::string(jsonData));
}

void VeskBase::MonitoringData(std::string_view type, const CustomData* customData) {
    WarnIfNotInit();
    QueueMonitoring(type, CustomJson(customData));
}

void VeskBase::AdMonitoringData(std::string_view type, std::string_view adUnitId, std::string_view errorCode) {
    const InitResponse* response = Response();
    // Leaves before MonitoringData is reached, so without a response, or with reporting off, there
    // is no request and no warning about initialisation either.
    if (!response || !response->is_ad_callback_reporting_on) return;
    CustomData data;
    // Empty values are left out instead of sent as empty texts: type "load" with unit "a1" and no
    // error gives "ads_sdk_load" with adUnitId alone.
    if (!adUnitId.empty()) data.AddObject("adUnitId", adUnitId);
    if (!errorCode.empty()) data.AddObject("error", errorCode);
    // Passing the address of a local is fine, since the bag becomes text before this call returns.
    MonitoringData("ads_sdk_" + std::string(type), &data);
}

void VeskBase::HandleProgressionData(LevelEvent eventType, const CustomData* customData) {
    if (!FollowsLastEvent(eventType)) return;
    ProgressionTracker::SetLastPostedProgressionEvent(eventType);
    if (eventType == LevelEvent::Start) {
        ProgressionTracker::IncrementLevelTryCount();
        ProgressionTracker::StartLevelDurationRecord();
        return;
    }
    if (!ProgressionTracker::IsLevelPlaying()) return;

    ProgressionData data = ProgressionData::CreateProgressionData();
    data.level_try_count = ProgressionTracker::CurrentLevelTryCount();
    switch (eventType) {
        case LevelEvent::Quit:
            data.type = "level_quit";
            ProgressionTracker::RecordPausedTime();
            ProgressionTracker::CalculateLevelDuration();
            data.level_duration = ProgressionTracker::CurrentLevelDuration();
            break;
        case LevelEvent::Complete:
            data.type = "level_completed";
            ProgressionTracker::StopLevelDurationRecord();
            ProgressionTracker::IncrementPlayerLevel();
            data.level_duration = ProgressionTracker::CurrentLevelDuration();
            ProgressionTracker::SetCurrentLevelDuration(0.0);
            break;
        case LevelEvent::Fail:
            data.type = "level_failed";
            ProgressionTracker::StopLevelDurationRecord();
            data.level_duration = ProgressionTracker::CurrentLevelDuration();
            ProgressionTracker::SetCurrentLevelDuration(0.0);
            break;
        default: throw NotALevelEvent(eventType);
    }
    if (customData) data.custom_data = Utilities::BuildCustomJson(*customData);
    Engine::Current().Log().Info(data.type);
    RequestQueueSystem::AddToQueue(VeskRequest(RequestType::PROGRESSION, data));
}

void VeskBase::HandleMonitoringData(LevelEvent eventType) {
    switch (eventType) {
        case LevelEvent::Start:
            MonitoringSystem::ResetSystem();
            MonitoringSystem::StartFPSCheckSystem();
            break;
        case LevelEvent::Fail:
        case LevelEvent::Complete:
        case LevelEvent::Quit: MonitoringSystem::ReportLowAverageFPSIfNeeded(); break;
        default: throw NotALevelEvent(eventType);
    }
}

}  // namespace blush
