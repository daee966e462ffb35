#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "sdk/analytics/bridge/NativeValue.h"

namespace blush {

// A native class by its full name ("com.pelluce.vesksdk.VeskController"): the static fields
// and static methods the app's native code defines on it.
class NativeClass {
public:
    using FieldGetter = std::function<NativeValue()>;
    using StaticMethod = std::function<NativeValue(const NativeArgs&)>;

    explicit NativeClass(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // Defines (or replaces) a static field, read through `getter` at each access.
    void DefineStaticField(std::string name, FieldGetter getter);
    // Defines (or replaces) a static method.
    void DefineStaticMethod(std::string name, StaticMethod method);

    // Throws NativeBridgeError naming the class and the field when there is no such field.
    NativeValue GetStatic(std::string_view field) const;
    // Throws NativeBridgeError when there is no such method; what the method throws passes on.
    NativeValue CallStatic(std::string_view method, const NativeArgs& args) const;

private:
    std::string _name;
    std::map<std::string, FieldGetter, std::less<>> _fields;
    std::map<std::string, StaticMethod, std::less<>> _methods;
};

}  // namespace blush
