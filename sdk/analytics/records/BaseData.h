#pragma once

#include <cstdint>
#include <string>

namespace blush {

class Fields;
class InitResponse;

// The common head of every request body: 20 device and session fields, always sent in this
// order before the fields of the derived record.
class BaseData {
public:
    std::string platform = "android";
    std::int64_t creation_date = 0;  // Unix milliseconds when the head was filled
    std::int64_t session_id = 0;     // the current session's start_time
    std::string user_id;
    std::string idfa;
    std::string idfv;
    std::string ab_test_id;
    std::string user_tag = "NOT_TAGGED";
    std::string geo_data;
    std::string bundle_id;
    std::string app_version;
    std::string build_no = "-1";
    std::string device_model;
    std::string os_version;
    std::string sdk_version;
    std::string engine_version;
    std::string lang;
    std::string timezone_offset;
    std::string connection_type;
    std::string api;

    // Fills the head for the session `sessionID`: the time, the stored init response's ids, the
    // native plug-in's advertising id and build number, and the device facts of the current
    // engine.
    void CreateBaseData(std::int64_t sessionID);
    // Copies ab_test_id, user_tag, user_id and geo_data.
    void SetResponseData(const InitResponse& response);
    // Copies user_id and geo_data.
    void SetUserData(const InitResponse& response);
    // Refreshes idfa and build_no from the native plug-in (both empty while it is absent).
    void TrySetIdfaAndBuildNo();

    void Reflect(Fields& fields);
};

}  // namespace blush
