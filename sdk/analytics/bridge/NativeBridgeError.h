#pragma once

#include <stdexcept>

namespace blush {

// What the native bridge throws when a call cannot be made: a class, field or method that does
// not exist, arguments of the wrong count or kind, or a native failure inside the call. Callers
// of the bridge catch it, log it and go on with their no-controller result.
class NativeBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace blush
