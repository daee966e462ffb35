#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sdk/analytics/bridge/NativeClass.h"
#include "sdk/analytics/bridge/NativeValue.h"

namespace blush {

// The native classes the app ships with, by full name: the layer through which the SDK reaches
// native code (static fields, static calls, and instance calls on the objects they return).
// One table per engine (Engine::Statics). The desktop build ships two classes: the engine's
// player class (kPlayerClass, static field "currentActivity") and the desktop counterpart of
// the SDK's controller (DesktopVeskController::kClassName). Tests remove or replace classes to
// stand for an app that lacks them.
class NativeBridge {
public:
    static constexpr std::string_view kPlayerClass = "blush.engine.BlushPlayer";
    static constexpr std::string_view kCurrentActivityField = "currentActivity";

    // Registers the desktop classes.
    NativeBridge();

    // The current engine's table.
    static NativeBridge& Current();

    // Adds a class, replacing one of the same name.
    void Register(NativeClass nativeClass);
    // True when a class of that name was removed.
    bool Remove(std::string_view name);
    bool Has(std::string_view name) const;

    // Throws NativeBridgeError ("class not found") when no class has that name.
    const NativeClass& FindClass(std::string_view name) const;
    // FindClass, then the static field or call; every failure throws NativeBridgeError.
    NativeValue GetStatic(std::string_view className, std::string_view field) const;
    NativeValue CallStatic(std::string_view className, std::string_view method,
                           const NativeArgs& args) const;

private:
    std::map<std::string, NativeClass, std::less<>> _classes;
};

}  // namespace blush
