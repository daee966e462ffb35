/*
 * Turns native answers into messages for the SDK object. The four named methods pair their text
 * with an entry point name and go through Post, which asks Accepts before it queues anything. A
 * true result means queued, not yet delivered.
 */
#include "sdk/analytics/bridge/VeskCallbacks.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Printable.h"

namespace blush {

namespace {

constexpr std::array<std::string_view, 4> kConsentStatuses = {"Authorized", "Denied", "Restricted",
                                                              "NotDetermined"};

// The match is exact, so "authorized" in lower case is refused.
bool IsConsentStatus(std::string_view status) {
    for (const std::string_view known : kConsentStatuses) {
        if (status == known)
            return true;
    }
    return false;
}

}  // namespace

bool VeskCallbacks::SuccessResponse(std::string response) const {
    return Post(kSuccessResponse, std::move(response));
}

bool VeskCallbacks::FailedRequest(std::string requestJson) const {
    return Post(kFailedRequest, std::move(requestJson));
}

bool VeskCallbacks::SetConsentStatus(std::string status) const {
    return Post(kSetConsentStatus, std::move(status));
}

bool VeskCallbacks::ShowAlertCallBack() const {
    return Post(kShowAlertCallBack, std::nullopt);
}

// A present but empty text still counts as a text: SuccessResponse with "" is accepted, while
// ShowAlertCallBack with "" is refused.
bool VeskCallbacks::Accepts(std::string_view method, const std::optional<std::string>& text) {
    if (method == kShowAlertCallBack)
        return !text.has_value();
    if (method == kSetConsentStatus)
        return text.has_value() && IsConsentStatus(*text);
    return (method == kSuccessResponse || method == kFailedRequest) && text.has_value();
}

bool VeskCallbacks::Post(std::string_view method, std::optional<std::string> text) const {
    if (!Accepts(method, text)) {
        _log->Error("(Vesk) Refused a native answer " + Printable(method) +
                    (text ? " with the text " + Printable(*text) : std::string(" without a text")) +
                    "; the SDK object takes only SuccessResponse, FailedRequest and "
                    "SetConsentStatus with a text (a status name for SetConsentStatus) and "
                    "ShowAlertCallBack without one");
        return false;
    }
    // The message owns its strings, since it is delivered after this call has returned and
    // `method` may view a buffer that is gone by then.
    _queue->Post(PostedMessage{std::string(kObjectName), std::string(method), std::move(text)});
    return true;
}

}  // namespace blush
