/*
 * Builds the open body from the session head, the init record and the fresh response, plus the
 * user id kept in the settings.
 */
#include "sdk/analytics/records/OpenData.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"

namespace blush {

OpenData OpenData::CreateOpenData(std::int64_t sessionID, const InitData& initData, const InitResponse& initResponse) {
    OpenData data;
    data.CreateBaseData(sessionID);
    // Copied from the init record rather than asked of VeskBase again, since a response stored
    // after that record was made would turn the answer to false.
    data.is_first_open = initData.is_first_open;
    data.ab_test_update = initResponse.ab_test_update;
    Engine& engine = Engine::Current();
    data.user_id_player_pref = engine.Settings().GetString(VeskBase::VESK_USER_ID_STR, "");
    engine.Log().Info(std::string(" Is First Open :") + (data.is_first_open ? "True" : "False"));
    return data;
}

void OpenData::Reflect(Fields& fields) {
    BaseData::Reflect(fields);
    fields.Field("is_first_open", is_first_open);
    fields.Field("ab_test_update", ab_test_update);
    fields.Field("user_id_player_pref", user_id_player_pref);
}

}  // namespace blush
