#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace blush {

class CustomData;
class InitResponse;
class SessionData;
enum class LevelEvent;

// The SDK's static core, per engine run: its stored state (the init response, the first-open
// flag, the current session), its settings, and the senders that queue events, revenue and
// monitoring reports.
class VeskBase {
public:
    VeskBase() = delete;

    static constexpr const char* veskSdkVersion = "v0.0.1";
    static constexpr const char* veskApiVersion = "v1-test-05";
    // File of the stored init response in the persistent data folder.
    static constexpr const char* VESK_USER_DATA_STR = "VESK_USER_DATA";
    // Stored-settings key of the last known user id.
    static constexpr const char* VESK_USER_ID_STR = "VESK_USER_ID";

    // Where the head's advertising id and build number come from: the native plug-in sets these
    // when it is created. Unset, both read as empty texts.
    struct NativeIdentity {
        std::function<std::string()> advertisingId;
        std::function<std::string()> buildNumber;
    };
    static NativeIdentity& Native();

    // The application id, taken from the "VeskSettings" data asset while it is empty.
    static const std::string& AppID();
    // The service base address ("https://host[:port]"), see VeskSettingsSO.
    static const std::string& ServiceBaseUrl();
    // The signing key of the settings; never log it.
    static const std::string& SecretKey();

    // The stored init response of this install; nullptr when none.
    static const InitResponse* Response();
    static void SetResponse(std::optional<InitResponse> response);
    // True when no stored response existed at start-up.
    static bool IsFirstOpen();
    static void SetIsFirstOpen(bool isFirstOpen);
    // The open session; created (starting now) on first use.
    static SessionData& CurrentSession();
    static void SetCurrentSession(SessionData session);

    // Queue an EVENT request: type, and custom_data as BuildCustomJson of the bag (none: empty)
    // or the given JSON text unchanged. Before initialisation they warn "Vesk SDK isn't init!"
    // and queue anyway; so do the other senders.
    static void Event(std::string_view type, const CustomData* customData = nullptr);
    static void Event(std::string_view type, std::string_view jsonData);
    // Queue a REVENUE request, the same way.
    static void RevenueEvent(std::string_view type, const CustomData* customData = nullptr);
    static void RevenueEvent(std::string_view type, std::string_view jsonData);
    // Queue a MONITORING request with log_data = the JSON text, or BuildCustomJson of the bag.
    static void MonitoringData(std::string_view type, std::string_view jsonData);
    static void MonitoringData(std::string_view type, const CustomData* customData = nullptr);
    // A monitoring report "ads_sdk_<type>" with "adUnitId" and "error" when not empty; only when
    // the stored response has is_ad_callback_reporting_on.
    static void AdMonitoringData(std::string_view type, std::string_view adUnitId = {}, std::string_view errorCode = {});

    // A level event: refused (nothing changes) when the last accepted one does not allow it
    // (after Start anything but Start, after Fail or Complete only Start); otherwise it becomes
    // the last accepted one. Start counts a try and starts the level clock; Quit, Complete and
    // Fail of a level being played queue a PROGRESSION request ("level_quit", "level_completed",
    // "level_failed") with the player level, its try count, the level's duration and
    // custom_data = BuildCustomJson of the bag; a completion then raises the player level (the
    // report has the level before the raise). Any other value throws std::invalid_argument
    // naming "eventType" (once accepted, and only while a level is being played).
    static void HandleProgressionData(LevelEvent eventType, const CustomData* customData = nullptr);
    // The frame-rate monitoring of a level event, run after HandleProgressionData for every
    // event, refused ones too: Start restarts the sampling, Fail, Complete and Quit report a low
    // average. Any other value throws std::invalid_argument naming "eventType".
    static void HandleMonitoringData(LevelEvent eventType);

private:
    static void WarnIfNotInit();
};

}  // namespace blush
