/*
 * Stores static fields and methods as callables under their names and runs them on request.
 * Defining a name again replaces its callable, and a read or call looks the name up first, then
 * invokes what it finds.
 */
#include "sdk/analytics/bridge/NativeClass.h"

#include "sdk/analytics/bridge/NativeBridgeError.h"

namespace blush {

void NativeClass::DefineStaticField(std::string name, FieldGetter getter) {
    _fields.insert_or_assign(std::move(name), std::move(getter));
}

void NativeClass::DefineStaticMethod(std::string name, StaticMethod method) {
    _methods.insert_or_assign(std::move(name), std::move(method));
}

NativeValue NativeClass::GetStatic(std::string_view field) const {
    const auto found = _fields.find(field);
    // An empty std::function counts as missing; invoking it would throw std::bad_function_call
    // instead of the bridge's own error.
    if (found == _fields.end() || !found->second) {
        throw NativeBridgeError("no static field '" + std::string(field) + "' in the class " + _name);
    }
    return found->second();
}

NativeValue NativeClass::CallStatic(std::string_view method, const NativeArgs& args) const {
    const auto found = _methods.find(method);
    if (found == _methods.end() || !found->second) {
        throw NativeBridgeError("no static method '" + std::string(method) + "' in the class " + _name);
    }
    return found->second(args);
}

}  // namespace blush
