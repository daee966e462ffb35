#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace blush {

class CustomData;
class VeskRequest;

// The SDK component: one persistent instance lives on the SDK object. Its flags are per engine
// run.
class Vesk : public Component {
public:
    // The cached instance; when missing or destroyed, the first active Vesk among the loaded
    // scenes, cached. nullptr when there is none.
    static Vesk* Instance();
    static bool IsInitStarted();
    // Whether the start-up sequence has finished.
    static bool IsInit();

    // A custom event with a bag of values (none: no custom_data). Warns "Vesk SDK isn't init!"
    // before initialisation and queues it anyway; without an SDK object, an error line and no
    // request.
    static void SendCustomEvent(std::string_view type, const CustomData* customData = nullptr);
    // The same with raw JSON text as custom_data.
    static void SendCustomEvent(std::string_view type, std::string_view jsonData);

    // Starts VeskNetwork::Post for the request on the SDK object; without one the request is
    // parked in the failed list.
    static void SendProcessQueue(VeskRequest request);
    // The native controller's answers, by name on the SDK object: a post succeeded (the text is
    // only logged) / failed (the text is the JSON of the whole request record, parked for a
    // retry with its url rebuilt; an unreadable one is logged and dropped). Both let the queue
    // send again.
    void SuccessResponse(const std::string& json);
    void FailedRequest(const std::string& json);

    // Marks the start-up sequence as finished.
    static void SetInit(bool isInit);

    // After all per-frame work: the queue's send step.
    void LateUpdate() override;
    void Reflect(Fields& fields) override;

private:
    static bool PassesGuards();
};

}  // namespace blush
