/*
 * Keeps a map from full class name to class definition and routes static reads and calls through
 * it. The constructor fills in the two desktop classes, which Register can later replace and
 * Remove can drop. GetStatic and CallStatic share FindClass, so a missing class fails the same way
 * for both.
 */
#include "sdk/analytics/bridge/NativeBridge.h"

#include "engine/core/Engine.h"
#include "sdk/analytics/bridge/DesktopActivity.h"
#include "sdk/analytics/bridge/DesktopVeskController.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"

namespace blush {

NativeBridge::NativeBridge() {
    Register(DesktopActivity::DefinePlayerClass());
    Register(DesktopVeskController::DefineClass());
}

NativeBridge& NativeBridge::Current() {
    return Engine::Current().Statics<NativeBridge>();
}

void NativeBridge::Register(NativeClass nativeClass) {
    // The name is copied first because the next statement moves the class it is read from.
    std::string name = nativeClass.Name();
    _classes.insert_or_assign(std::move(name), std::move(nativeClass));
}

bool NativeBridge::Remove(std::string_view name) {
    const auto found = _classes.find(name);
    if (found == _classes.end())
        return false;
    // Erasing by iterator reuses the lookup and needs no std::string key.
    _classes.erase(found);
    return true;
}

bool NativeBridge::Has(std::string_view name) const {
    return _classes.find(name) != _classes.end();
}

const NativeClass& NativeBridge::FindClass(std::string_view name) const {
    const auto found = _classes.find(name);
    if (found == _classes.end())
        throw NativeBridgeError("class not found: " + std::string(name));
    // The reference stays valid while other classes are added or removed, but not after this one
    // is removed.
    return found->second;
}

NativeValue NativeBridge::GetStatic(std::string_view className, std::string_view field) const {
    return FindClass(className).GetStatic(field);
}

NativeValue NativeBridge::CallStatic(std::string_view className, std::string_view method,
                                     const NativeArgs& args) const {
    return FindClass(className).CallStatic(method, args);
}

}  // namespace blush
