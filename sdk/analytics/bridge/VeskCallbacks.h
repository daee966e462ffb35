#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace blush {

class Logger;
class MainThreadQueue;

// How native code answers the SDK: named messages to the SDK object through the main-thread
// message queue, delivered in the next frame's message step. Only the SDK object's four entry
// points are sent, each with the argument it takes (a text for all but ShowAlertCallBack, one
// of the four status names for SetConsentStatus); anything else is refused with an error line
// and not posted. Copyable; posting is thread-safe, so worker threads answer through a copy.
// The queue and the log must outlive every copy (both belong to the engine).
class VeskCallbacks {
public:
    // The name of the scene object that holds the SDK component.
    static constexpr std::string_view kObjectName = "VeskSDK";

    static constexpr std::string_view kSuccessResponse = "SuccessResponse";
    static constexpr std::string_view kFailedRequest = "FailedRequest";
    static constexpr std::string_view kSetConsentStatus = "SetConsentStatus";
    static constexpr std::string_view kShowAlertCallBack = "ShowAlertCallBack";

    VeskCallbacks(MainThreadQueue& queue, Logger& log) : _queue(&queue), _log(&log) {}

    // A post succeeded; `response` is only logged by the SDK.
    bool SuccessResponse(std::string response) const;
    // A post failed; `requestJson` is the JSON of the whole request record.
    bool FailedRequest(std::string requestJson) const;
    // "Authorized", "Denied", "Restricted" or "NotDetermined".
    bool SetConsentStatus(std::string status) const;
    // The alert opened by showAlertDialog was answered.
    bool ShowAlertCallBack() const;

    // Posts one entry point by name; false, with an error line, when the message is not one
    // the SDK object takes from the native side (see Accepts).
    bool Post(std::string_view method, std::optional<std::string> text) const;

    // Whether a message is one the SDK object takes from the native side: one of the four
    // entry points with the argument it takes. The SDK object's receiving side checks the same.
    static bool Accepts(std::string_view method, const std::optional<std::string>& text);

private:
    MainThreadQueue* _queue;
    Logger* _log;
};

}  // namespace blush
