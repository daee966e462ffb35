#include "sdk/analytics/records/BaseData.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/platform/WallClock.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

void BaseData::CreateBaseData(std::int64_t sessionID) {
    creation_date = Utilities::Timestamp();
    session_id = sessionID;
    if (const InitResponse* response = VeskBase::Response()) SetResponseData(*response);
    TrySetIdfaAndBuildNo();

    Engine& engine = Engine::Current();
    const Application& application = engine.App();
    const DeviceProfile& device = application.Device();
    idfv = device.deviceUniqueIdentifier;
    os_version = device.operatingSystem;
    bundle_id = application.Identifier();
    app_version = application.Version();
    sdk_version = VeskBase::veskSdkVersion;
    engine_version = application.EngineVersion();
    device_model = device.deviceModel;
    lang = Utilities::GetISOCODE(application.Language());
    connection_type = Utilities::ConnectionType();
    api = VeskBase::veskApiVersion;
    std::string zoneError;
    if (const std::optional<std::int32_t> offset = engine.Wall().TryLocalOffsetSeconds(zoneError)) {
        timezone_offset = Utilities::TimezoneOffsetText(*offset);
    } else {
        // The field goes out empty.
        engine.Log().Warning("(Vesk) " + zoneError);
    }
}

void BaseData::SetResponseData(const InitResponse& response) {
    ab_test_id = response.ab_test_id;
    user_tag = response.user_tag;
    user_id = response.user_id;
    geo_data = response.geo_data;
}

// Renews only who and where the user is. The test id and tag stay as they were when the record was
// made; use SetResponseData to replace all four.
void BaseData::SetUserData(const InitResponse& response) {
    user_id = response.user_id;
    geo_data = response.geo_data;
}

// Both functions may be unset, and calling an empty std::function throws, hence the tests. Unlike
// a missing response, a missing function overwrites the field, with an empty text.
void BaseData::TrySetIdfaAndBuildNo() {
    const VeskBase::NativeIdentity& native = VeskBase::Native();
    idfa = native.advertisingId ? native.advertisingId() : std::string();
    build_no = native.buildNumber ? native.buildNumber() : std::string();
}

// These strings are the names reflection sees. Changing one changes the record's outward form even
// if the member keeps its name.
void BaseData::Reflect(Fields& fields) {
    fields.Field("platform", platform);
    fields.Field("creation_date", creation_date);
    fields.Field("session_id", session_id);
    fields.Field("user_id", user_id);
    fields.Field("idfa", idfa);
    fields.Field("idfv", idfv);
    fields.Field("ab_test_id", ab_test_id);
    fields.Field("user_tag", user_tag);
    fields.Field("geo_data", geo_data);
    fields.Field("bundle_id", bundle_id);
    fields.Field("app_version", app_version);
    fields.Field("build_no", build_no);
    fields.Field("device_model", device_model);
    fields.Field("os_version", os_version);
    fields.Field("sdk_version", sdk_version);
    fields.Field("engine_version", engine_version);
    fields.Field("lang", lang);
    fields.Field("timezone_offset", timezone_offset);
    fields.Field("connection_type", connection_type);
    fields.Field("api", api);
}

}  // namespace blush
