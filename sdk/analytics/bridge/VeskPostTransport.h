#pragma once

#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "sdk/analytics/bridge/VeskPostCall.h"

namespace blush {

// Where the desktop controller's posts go: the seam for their HTTP post. Send is called on the
// main thread and must not block it: a transport posts the body to the URL with the app id on
// a worker thread of its own and answers through `answer`, whose posting is thread-safe, with
// SuccessResponse (the response text) or FailedRequest (the JSON of the whole request record,
// with the try count and last-try time it was given). A transport joins its threads when it is
// destroyed, which happens before the engine's message queue goes.
class VeskPostTransport {
public:
    virtual ~VeskPostTransport() = default;
    virtual void Send(const VeskPostCall& call, const VeskCallbacks& answer) = 0;

protected:
    VeskPostTransport() = default;
    VeskPostTransport(const VeskPostTransport&) = default;
    VeskPostTransport& operator=(const VeskPostTransport&) = default;
};

}  // namespace blush
