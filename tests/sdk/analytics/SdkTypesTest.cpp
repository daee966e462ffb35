#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/analytics/SdkTypes.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

TEST(SdkTypes, RegisteringTwiceIntoFreshEnginesWorks) {
    for (int i = 0; i < 2; ++i) {
        Engine engine{test::QuietOptions()};
        RegisterSdkTypes(engine.Types());
        EXPECT_EQ(engine.Types().FindComponent("NoSuchSdkType"), nullptr);
    }
}

}  // namespace
}  // namespace blush
