/*
 * Builds the init body from the session head and what the stored init response says, then reflects
 * the head followed by the two flags.
 */
#include "sdk/analytics/records/InitData.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/InitResponse.h"

namespace blush {

InitData InitData::CreateInitData(std::int64_t sessionID) {
    InitData data;
    data.CreateBaseData(sessionID);
    const InitResponse* stored = VeskBase::Response();
    // A null pointer means no response is stored, so this counts as the first open, and the &&
    // below skips the dereference, giving false.
    data.is_first_open = stored == nullptr;
    data.is_ad_callback_reporting_on = stored != nullptr && stored->is_ad_callback_reporting_on;
    Logger& log = Engine::Current().Log();
    log.Info(std::string("is_reporting_on ") + (data.is_ad_callback_reporting_on ? "True" : "False"));
    log.Info(std::string(" Is First Open :") + (data.is_first_open ? "True" : "False"));
    return data;
}

void InitData::Reflect(Fields& fields) {
    BaseData::Reflect(fields);
    fields.Field("is_first_open", is_first_open);
    fields.Field("is_ad_callback_reporting_on", is_ad_callback_reporting_on);
}

}  // namespace blush
