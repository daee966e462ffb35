/*
 * Ties each text of the consent record to the name reflection knows it by; a text added to the
 * record stays unknown to reflection until it is listed here.
 */
#include "sdk/analytics/consent/GDPRContent.h"

namespace blush {

void GDPRContent::Reflect(Fields& fields) {
    fields.Field("header_content", header_content);
    fields.Field("advertising_btn", advertising_btn);
    fields.Field("analytics_btn", analytics_btn);
    fields.Field("privacy_btn", privacy_btn);
    fields.Field("privacy_content", privacy_content);
    fields.Field("privacy_link", privacy_link);
}

}  // namespace blush
