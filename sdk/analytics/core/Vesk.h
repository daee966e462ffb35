#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "framework/events/CallbackList.h"
#include "sdk/analytics/consent/IDFAStatus.h"
#include "sdk/analytics/core/LevelEvent.h"

namespace blush {

class CustomData;
class InitResponse;
class Routine;
class VeskRequest;
struct LogMessage;

// The SDK component: one persistent instance lives on the SDK object ("VeskSDK" in the first
// scene). Its flags are per engine run.
//
// Hooks: when created, a second Vesk destroys its own object and the first is kept across scene
// loads; enabled, it reports error and exception lines (HandleLog); before its first frame it
// starts the SDK unless initManually; every frame it samples the frame rate and, after all
// per-frame work, runs the queue's send step. Focus loss stops the queue, reports a level being
// played as quit, closes and queues the session (once initialised) and flushes and files the
// queue; focus gain opens a new session, resumes a quit level and reads the queue back.
class Vesk : public Component {
public:
    // The cached instance; when missing or destroyed, the first active Vesk among the loaded
    // scenes, cached. nullptr when there is none.
    static Vesk* Instance();
    static bool IsInitStarted();
    // Whether the start-up sequence has finished.
    static bool IsInit();
    static bool IsConsentSet();
    static bool IsGdprRequiredFlag();

    // Starts the SDK once: an empty AppID logs "(Vesk) APP ID empty" and leaves it idle for the
    // run; otherwise the start-up sequence runs on this object.
    void Init();

    // A level progression report: warns before initialisation, refuses without an SDK object,
    // then runs the progression and the monitoring handlers.
    static void SendProgressionData(LevelEvent eventType, const CustomData* customData = nullptr);
    // A custom event with a bag of values (none: no custom_data). Warns "Vesk SDK isn't init!"
    // before initialisation and queues it anyway; without an SDK object, an error line and no
    // request.
    static void SendCustomEvent(std::string_view type, const CustomData* customData = nullptr);
    // The same with raw JSON text as custom_data.
    static void SendCustomEvent(std::string_view type, std::string_view jsonData);
    // False without a response; otherwise true unless its gdpr_content is the text "null". Kept.
    static bool IsGdprRequired(const InitResponse* response);

    // Starts VeskNetwork::Post for the request on the SDK object; without one the request is
    // parked in the failed list.
    static void SendProcessQueue(VeskRequest request);

    // The native side's entry points, by name on the SDK object. A post succeeded (the text is
    // only logged) / failed (the text is the JSON of the whole request record, parked for a
    // retry with its url rebuilt; an unreadable one is logged and dropped); both let the queue
    // send again. The tracking-consent status (any text, through IDFAUtilities::GetType); the
    // alert was answered.
    void SuccessResponse(const std::string& json);
    void FailedRequest(const std::string& json);
    void SetConsentStatus(const std::string& status);
    void ShowAlertCallBack();

    // Starts the native side (VeskAndroidPlugin::Init). The desktop controller then keeps the
    // outbox entry of a post answered FailedRequest until the queue file holds the request
    // (RequestQueueSystem::WhenFiled), so a run killed in between loses nothing.
    static void StartNativeSide();

    // Marks the start-up sequence as finished (the sequence's last step; tests).
    static void SetInit(bool isInit);

    // When true the SDK waits for an explicit Init() (editor-set).
    bool initManually = false;
    CallbackList<> OnShowAlertCallBack;
    CallbackList<IDFAStatus> OnSetConsentStatus;
    CallbackList<> OnInitialized;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void Reflect(Fields& fields) override;

    // How long a normal quit waits for the native side's posts in flight, in seconds.
    static constexpr double kQuitWaitSeconds = 2.0;

private:
    static bool PassesGuards();
    Routine InitAsync();
    void SendSessionData();
    void HandleLog(const LogMessage& message);

    Subscription _logSubscription;
};

}  // namespace blush
