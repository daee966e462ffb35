#include "app/host/AutoplayEvents.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Forget drops what was heard (a long run keeps only the current level's events) while marks
// keep counting, so a mark taken after it still sees exactly the events that follow it.
TEST(AutoplayEvents, MarksStillCountAfterForgetAndSeeOnlyLaterEvents) {
    Engine engine(test::QuietOptions());
    AutoplayEvents events(engine);
    engine.Tracing().Event("StartMakeUp");
    engine.Tracing().Event("EndScan");
    const std::int64_t before = events.Mark();
    events.Forget();
    EXPECT_EQ(events.Mark(), before);
    EXPECT_FALSE(events.Since(0, "StartMakeUp"));

    engine.Tracing().Event("StartScan");
    const std::int64_t scanning = events.Mark();
    engine.Tracing().Event("EndScan");
    struct Case {
        std::int64_t mark;
        const char* name;
        bool heard;
    };
    for (const Case& c : {Case{before, "StartScan", true}, Case{before, "EndScan", true},
                          Case{scanning, "StartScan", false}, Case{scanning, "EndScan", true},
                          Case{0, "StartMakeUp", false}, Case{events.Mark(), "EndScan", false}}) {
        EXPECT_EQ(events.Since(c.mark, c.name), c.heard) << c.mark << " " << c.name;
    }
}

}  // namespace
}  // namespace blush
