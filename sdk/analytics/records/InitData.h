#pragma once

#include <cstdint>

#include "sdk/analytics/records/BaseData.h"

namespace blush {

// The body of the init call.
class InitData final : public BaseData {
public:
    bool is_first_open = false;                // true exactly when no init response is stored
    bool is_ad_callback_reporting_on = false;  // the stored response's flag; false without one

    // A new record for the session `sessionID`; logs both flags.
    static InitData CreateInitData(std::int64_t sessionID);

    void Reflect(Fields& fields);
};

}  // namespace blush
