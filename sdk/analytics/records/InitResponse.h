#pragma once

#include <string>

namespace blush {

class Fields;

// The body of a successful init call, also kept whole in the file "VESK_USER_DATA".
// remote_config and ad_config are JSON texts carried as strings; gdpr_content is compared with
// the text "null" only.
class InitResponse {
public:
    std::string user_id;
    std::string user_tag = "NOT_TAGGED";
    std::string geo_data;
    std::string ab_test_id;
    std::string remote_config;
    std::string ad_config;
    std::string gdpr_content;
    bool ab_test_update = false;
    bool is_ad_callback_reporting_on = false;

    void Reflect(Fields& fields);
};

}  // namespace blush
