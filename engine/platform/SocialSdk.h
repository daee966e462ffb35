#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace blush {

// The social-network SDK. On the desktop it talks to no one: each call is logged and recorded
// for tests. Init completes asynchronously, never inside the call: after
// OutsideSdkSettings::socialInitSeconds of real time (checked from the next frame on; never when
// negative) it becomes initialised, or stays uninitialised when socialInitSucceeds is false, and
// then calls every completion callback waiting, once each, in order. Init while initialised
// calls its callback in the next frame; Init while an initialisation runs adds its callback to
// it. ActivateApp before initialisation is recorded and logged as a warning. State is per engine
// (Engine::Current()).
class SocialSdk {
public:
    SocialSdk() = delete;

    enum class Kind { Init, ActivateApp };

    // One call as the SDK received it.
    struct Call {
        Kind kind = Kind::Init;
        bool initialized = false;  // the SDK was initialised at the call
        std::int64_t frame = 0;    // the frame count at the call
    };

    static bool IsInitialized();
    // Starts the initialisation; `onInitComplete` (may be empty) is called when it ends, whether
    // it succeeded or not (ask IsInitialized).
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();

    // Every call of this engine's run so far, in order.
    static const std::vector<Call>& Calls();
};

}  // namespace blush
