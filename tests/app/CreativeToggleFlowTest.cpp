// The creative panel from the first scene: with debug controls, a 3 s hold on its toggle opens
// the level select, and a level chosen there loads; without them there is no toggle.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/SimTestSupport.h"

namespace blush {
namespace {

int Count(const test::SimRun& run, const std::string& fragment) {
    int count = 0;
    for (const std::string& line : run.trace) count += line.find(fragment) != std::string::npos;
    return count;
}

TEST(CreativeToggleFlow, AHeldToggleOpensTheLevelSelectAndALevelChosenThereLoads) {
    const test::SimRun run =
        test::RunScript("wait 3\nhold-object CreativeToggle 3.2\nwait 1\ntap 0.5 0.86\nwait 2\n", {"--debug"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Count(run, R"("name":"LevelSelect","op":"loaded")"), 1);
    EXPECT_EQ(Count(run, R"("name":"TutorialScene1","op":"loaded")"), 2);  // once at start, once chosen
}

TEST(CreativeToggleFlow, AShortHoldDoesNothingAndWithoutDebugControlsThereIsNoToggle) {
    const test::SimRun shortHold = test::RunScript("wait 3\nhold-object CreativeToggle 2.9\nwait 1\n", {"--debug"});
    ASSERT_EQ(shortHold.code, 0) << shortHold.err;
    EXPECT_EQ(Count(shortHold, R"("name":"LevelSelect","op":"loaded")"), 0);

    const test::SimRun shipped = test::RunScript("wait 3\nhold-object CreativeToggle 3.2\n", {});
    EXPECT_NE(shipped.code, 0);
    EXPECT_NE(shipped.err.find("CreativeToggle"), std::string::npos) << shipped.err;
}

}  // namespace
}  // namespace blush
