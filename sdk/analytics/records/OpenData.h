#pragma once

#include <cstdint>
#include <string>

#include "sdk/analytics/records/BaseData.h"

namespace blush {

class InitData;

// The body of the open call, sent once after a successful init call.
class OpenData final : public BaseData {
public:
    bool is_first_open = false;
    bool ab_test_update = false;
    std::string user_id_player_pref;  // the stored "VESK_USER_ID" at filling; empty when absent

    // A new record for the session `sessionID`, from the init record and the fresh response of
    // the same start-up; logs the first-open flag.
    static OpenData CreateOpenData(std::int64_t sessionID, const InitData& initData, const InitResponse& initResponse);

    void Reflect(Fields& fields);
};

}  // namespace blush
