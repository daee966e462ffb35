#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace blush {

class CustomData;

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

private:
    static bool PassesGuards();
};

}  // namespace blush
