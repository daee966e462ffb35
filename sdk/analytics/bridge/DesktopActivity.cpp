/*
 * Builds the player class whose static field hands out a shared activity object, which in turn
 * supplies its class name and identifier to callers. Calling it by method name fails whatever the
 * name.
 */
#include "sdk/analytics/bridge/DesktopActivity.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "sdk/analytics/bridge/NativeBridge.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"

namespace blush {

namespace {

// ClassName returns a reference to a std::string, so the string_view constant needs a string with
// static lifetime behind it.
const std::string kActivityClassName(DesktopActivity::kClassName);

}  // namespace

DesktopActivity::DesktopActivity(std::string appIdentifier)
    : _appIdentifier(std::move(appIdentifier)) {}

NativeClass DesktopActivity::DefinePlayerClass() {
    // The class table can be built with no engine current; the default identifier is used then.
    Engine* engine = Engine::CurrentOrNull();
    auto activity = std::make_shared<DesktopActivity>(
        engine ? engine->App().Identifier() : std::string(kDefaultAppIdentifier));
    NativeClass player{std::string(NativeBridge::kPlayerClass)};
    // The getter shares ownership of the activity, so repeated reads of the field return the same
    // object.
    player.DefineStaticField(std::string(NativeBridge::kCurrentActivityField),
                             [activity] { return NativeValue(activity); });
    return player;
}

const std::string& DesktopActivity::ClassName() const {
    return kActivityClassName;
}

NativeValue DesktopActivity::Call(std::string_view method, const NativeArgs&) {
    throw NativeBridgeError("no method '" + std::string(method) + "' in the class " + kActivityClassName);
}

}  // namespace blush
