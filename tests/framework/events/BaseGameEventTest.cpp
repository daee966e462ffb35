#include "framework/events/BaseGameEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/events/GameEvents.h"
#include "tests/support/Recorder.h"

namespace blush {
namespace {

// Writes "label " to a shared log when called, then runs its action.
class Probe final : public IGameEventListener<int> {
public:
    Probe(std::string& log, std::string label) : _log(log), _label(std::move(label)) {}
    void OnEventRaised(const int& /*item*/) override {
        _log += _label + " ";
        if (!action) return;
        const std::function<void()> run = action;  // the action may replace itself
        run();
    }
    std::function<void()> action;

private:
    std::string& _log;
    std::string _label;
};

class BaseGameEventTest : public ::testing::Test {
protected:
    // Registers probes "A", "B", ... in that order.
    void Add(const std::string& labels) {
        for (const char label : labels) {
            auto& probe = probes[label];
            probe = std::make_unique<Probe>(log, std::string(1, label));
            event.RegisterListener(probe.get());
        }
    }
    std::string Raise() {
        log.clear();
        event.Raise(1);
        return log;
    }

    Engine engine{test::QuietOptions()};
    test::LogCapture logs{engine};
    IntEvent event;
    std::string log;
    std::map<char, std::unique_ptr<Probe>> probes;
};

TEST_F(BaseGameEventTest, CallsTheLastRegisteredFirstAndARepeatedRegistrationOnce) {
    EXPECT_EQ(Raise(), "");  // no listeners: nothing, no error
    Add("ABC");
    event.RegisterListener(probes['B'].get());
    event.RegisterListener(probes['A'].get());
    EXPECT_EQ(event.ListenerCount(), 3);
    EXPECT_EQ(Raise(), "C B A ");
    event.UnregisterListener(probes['B'].get());
    event.UnregisterListener(probes['B'].get());  // no longer there: nothing
    EXPECT_EQ(Raise(), "C A ");
    EXPECT_EQ(logs.lines.size(), 0u);
}

TEST_F(BaseGameEventTest, AListenerThatThrowsIsLoggedAndTheOthersAreStillCalled) {
    Add("AB");
    probes['B']->action = [] { throw std::runtime_error("listener broke"); };
    EXPECT_EQ(Raise(), "B A ");
    EXPECT_TRUE(logs.Contains(LogType::Exception, "listener broke"));
}

// A change to the list made by one listener during a raise: the calls of that raise and of the
// next. Listeners A, B, C, D are registered in that order, so a raise calls D C B A.
struct ChangeCase {
    const char* name;
    char caller;
    std::string unregisters;
    char registers;  // 0 for none
    std::string thisRaise;
    std::string nextRaise;
};
void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }


class BaseGameEventChangeTest : public BaseGameEventTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(BaseGameEventChangeTest, ChangesDuringARaiseLeaveTheRestOfTheWalkIntact) {
    const ChangeCase& change = GetParam();
    Add("ABCD");
    probes['E'] = std::make_unique<Probe>(log, "E");
    probes[change.caller]->action = [&] {
        probes[change.caller]->action = nullptr;
        for (const char label : change.unregisters) event.UnregisterListener(probes[label].get());
        if (change.registers) event.RegisterListener(probes[change.registers].get());
    };
    EXPECT_EQ(Raise(), change.thisRaise);
    EXPECT_EQ(Raise(), change.nextRaise);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseGameEventChangeTest,
    ::testing::Values(ChangeCase{"ItselfInTheMiddle", 'C', "C", 0, "D C B A ", "D B A "},
                      ChangeCase{"ItselfAsTheFirstCalled", 'D', "D", 0, "D C B A ", "C B A "},
                      ChangeCase{"ItselfAsTheLastCalled", 'A', "A", 0, "D C B A ", "D C B "},
                      ChangeCase{"OneAlreadyCalled", 'C', "D", 0, "D C B A ", "C B A "},
                      ChangeCase{"OneStillToCall", 'C', "A", 0, "D C B ", "D C B "},
                      ChangeCase{"TwoStillToCall", 'D', "BC", 0, "D A ", "D A "},
                      ChangeCase{"ItselfAndOneStillToCall", 'C', "CB", 0, "D C A ", "D A "},
                      ChangeCase{"ANewOneIsCalledFromTheNextRaise", 'B', "", 'E', "D C B A ", "E D C B A "}),
    [](const ::testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

TEST_F(BaseGameEventTest, ARaiseFromAListenerWalksTheWholeListAndTheOuterWalkGoesOn) {
    Add("ABC");
    probes['B']->action = [&] {
        probes['B']->action = [&] { event.UnregisterListener(probes['A'].get()); };
        event.Raise(2);
    };
    // Outer: C, B (inner: C, B (drops A), nothing more), then the outer walk has no A left.
    EXPECT_EQ(Raise(), "C B C B ");
}

}  // namespace
}  // namespace blush
