#pragma once

#include <optional>

#include "engine/core/Routine.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/VeskRequest.h"

namespace blush {

// The SDK's traffic, per engine run. The two calls of the start-up handshake go straight
// through the engine's HTTP client (POST, the body as it is, the headers "Content-Type:
// application/json" and "x-app-id: <AppID>" and no others); every other request is handed to
// the native controller one at a time (Post), which answers through Vesk::SuccessResponse or
// Vesk::FailedRequest.
//
// With no service address (none in VeskSettings, VESK_BASE_URL or the host's --vesk-url) the
// network is off: the init call counts as failed at once, the open call is skipped, queued
// requests stay queued and filed; one line says so.
class VeskNetwork {
public:
    VeskNetwork() = delete;

    // The init call has finished, successfully or not; it returned a usable response.
    static bool isInitRequestDone();
    static bool isInitRequestSuccess();
    // The response and body record of the successful init call.
    static const std::optional<InitResponse>& initResponse();
    static const std::optional<InitData>& initData();

    // The init call with `initData` as its body (once per run; not retried).
    static Routine PostWithInitResponse(InitData initData);
    // A one-shot direct call (the open call): logs its status code, nothing is retried.
    static Routine DirectPost(VeskRequest request);
    // Hands one queued request to the native controller: counts the try, drops a request
    // without a user id, and parks it in the failed list when there is no controller.
    static Routine Post(VeskRequest request);
    // Applies a successful init response: keeps the first geo_data for good, stores the
    // response (VESK_USER_DATA), the user id (VESK_USER_ID; "user_identity" when it changed),
    // the session head's fields, then the remote and ad configurations.
    static void SetupOpenResponse(InitResponse response, const InitData& initData);

    // Whether the network is off (no service address); the first ask logs it once.
    static bool IsOff();
    // The whole-exchange time-out of the two direct calls, in seconds (default 30).
    static void SetTimeout(double seconds);
};

}  // namespace blush
