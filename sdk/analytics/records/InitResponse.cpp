/*
 * Maps the init response to named fields; these names are the JSON keys of the reply and of the
 * stored file, so a renamed one would leave its member unread.
 */
#include "sdk/analytics/records/InitResponse.h"

#include "engine/core/Reflection.h"

namespace blush {

void InitResponse::Reflect(Fields& fields) {
    fields.Field("user_id", user_id);
    fields.Field("user_tag", user_tag);
    fields.Field("geo_data", geo_data);
    fields.Field("ab_test_id", ab_test_id);
    fields.Field("remote_config", remote_config);
    fields.Field("ad_config", ad_config);
    fields.Field("gdpr_content", gdpr_content);
    fields.Field("ab_test_update", ab_test_update);
    fields.Field("is_ad_callback_reporting_on", is_ad_callback_reporting_on);
}

}  // namespace blush
