#pragma once

#include <optional>
#include <string_view>

#include "sdk/analytics/consent/IDFAStatus.h"

namespace blush {

// Reads the consent-status texts of the native side.
class IDFAUtilities {
public:
    IDFAUtilities() = delete;

    // "Authorized", "Denied" and "Restricted" (exactly so written) give their status; a missing
    // text and "NotDetermined" give NotDetermined, and so does any other text, with a warning.
    static IDFAStatus GetType(std::optional<std::string_view> status);
};

}  // namespace blush
