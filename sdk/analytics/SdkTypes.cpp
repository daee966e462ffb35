/*
 * Enters the SDK's types in the type registry, each component under a name equal to its class
 * name. VeskSettingsSO goes through its own static Register instead of RegisterComponent, so its
 * registered name is not set here.
 */
#include "sdk/analytics/SdkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/analytics/config/VeskSettingsSO.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/consent/GDPRPromt.h"
#include "sdk/analytics/consent/MainPanel.h"
#include "sdk/analytics/consent/OpenHyperlinks.h"
#include "sdk/analytics/consent/OpenUrl.h"
#include "sdk/analytics/consent/Toggle.h"

namespace blush {

void RegisterSdkTypes(TypeRegistry& types) {
    VeskSettingsSO::Register(types);
    types.RegisterComponent<Vesk>("Vesk");
    types.RegisterComponent<GDPRPromt>("GDPRPromt");
    types.RegisterComponent<MainPanel>("MainPanel");
    types.RegisterComponent<Toggle>("Toggle");
    types.RegisterComponent<OpenUrl>("OpenUrl");
    types.RegisterComponent<OpenHyperlinks>("OpenHyperlinks");
}

}  // namespace blush
