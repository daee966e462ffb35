#pragma once

#include <string>
#include <string_view>

#include "sdk/analytics/bridge/NativeClass.h"
#include "sdk/analytics/bridge/NativeObject.h"

namespace blush {

// The desktop's stand-in for the app's current activity: the object native controllers are
// created with. It carries the application identifier and has no instance methods.
class DesktopActivity final : public NativeObject {
public:
    static constexpr std::string_view kClassName = "blush.engine.BlushActivity";

    explicit DesktopActivity(std::string appIdentifier);

    // The engine's player class (NativeBridge::kPlayerClass), whose static field
    // "currentActivity" is one activity per class table, for the app identifier of the engine
    // current when the table was made.
    static NativeClass DefinePlayerClass();

    const std::string& ClassName() const override;
    // Throws NativeBridgeError: the activity has no methods that the game calls.
    NativeValue Call(std::string_view method, const NativeArgs& args) override;

    const std::string& AppIdentifier() const { return _appIdentifier; }

private:
    std::string _appIdentifier;
};

}  // namespace blush
