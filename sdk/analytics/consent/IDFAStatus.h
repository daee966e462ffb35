#pragma once

#include "engine/core/Reflection.h"

namespace blush {

// The tracking-consent status the native side reports.
enum class IDFAStatus { Authorized = 0, Denied = 1, Restricted = 2, NotDetermined = 3 };

template <>
struct EnumNames<IDFAStatus> {
    static constexpr EnumName kNames[] = {
        {0, "Authorized"}, {1, "Denied"}, {2, "Restricted"}, {3, "NotDetermined"}};
};

}  // namespace blush
