/*
 * Checks that registering the SDK's types lets an engine find the settings asset and the SDK
 * component by name, each bound to its own C++ class.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/analytics/SdkTypes.h"
#include "sdk/analytics/config/VeskSettingsSO.h"
#include "sdk/analytics/core/Vesk.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

TEST(SdkTypes, RegistersTheSettingsAssetAndTheSdkComponentByTheirFileNames) {
    // The second round uses a new engine after the first is gone, which shows that registration
    // belongs to an engine and can be repeated in one process.
    for (int i = 0; i < 2; ++i) {
        Engine engine{test::QuietOptions()};
        RegisterSdkTypes(engine.Types());
        const DataAssetType* settings = engine.Types().FindDataAsset("VeskSettingsSO");
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->type, std::type_index(typeid(VeskSettingsSO)));
        EXPECT_NE(dynamic_cast<VeskSettingsSO*>(settings->create().get()), nullptr);
        const ComponentType* sdk = engine.Types().FindComponent("Vesk");
        ASSERT_NE(sdk, nullptr);
        EXPECT_EQ(sdk->type, std::type_index(typeid(Vesk)));
    }
}

}  // namespace
}  // namespace blush
