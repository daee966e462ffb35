#pragma once

#include <string>
#include <string_view>

#include "sdk/analytics/bridge/NativeValue.h"

namespace blush {

// An object that lives on the native side (an activity, a controller), held by the game
// through the bridge. Its instance methods are called by name with bridge values.
class NativeObject {
public:
    virtual ~NativeObject() = default;
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;

    // The full name of the object's native class.
    virtual const std::string& ClassName() const = 0;
    // Calls an instance method on the main thread. Throws NativeBridgeError when the class has
    // no such method, the arguments do not fit it, or the call fails on the native side.
    virtual NativeValue Call(std::string_view method, const NativeArgs& args) = 0;

protected:
    NativeObject() = default;
};

}  // namespace blush
