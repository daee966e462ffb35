#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/collector/CollectorTestSupport.h"

namespace blush::collector::test {
namespace {

// What a client saw of each request: its status, or 0 when the connection closed unanswered.
std::vector<int> Statuses(RunningCollector& collector, int count,
                          RequestType type = RequestType::EVENT) {
    std::vector<int> statuses;
    for (int i = 0; i < count; ++i) {
        const std::string body = type == RequestType::INIT
                                     ? ToJson(WithHead(InitData{}, "", i))
                                     : Event("player-" + std::to_string(i), "tap");
        const auto result = collector.Post(type, body);
        statuses.push_back(result ? result->status : 0);
    }
    return statuses;
}

int CountOf(const std::vector<int>& statuses, int status) {
    return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
}

TEST(CollectorInjection, FailsAndDropsTheirSharesOfManyRequestsAndStoresTheRest) {
    RunningCollector collector(FaultOptions{.failRate = 0.2, .dropRate = 0.1, .seed = 7});
    constexpr int kRequests = 2000;
    const std::vector<int> statuses = Statuses(collector, kRequests);
    const int failed = CountOf(statuses, 500);
    const int dropped = CountOf(statuses, 0);
    const int stored = CountOf(statuses, 200);
    EXPECT_EQ(failed + dropped + stored, kRequests)
        << "every request is answered 200 or 500, or dropped";
    // Five standard deviations of the binomial counts either side of the expected 400 and 200.
    EXPECT_GE(failed, 310);
    EXPECT_LE(failed, 490);
    EXPECT_GE(dropped, 133);
    EXPECT_LE(dropped, 267);
    EXPECT_EQ(static_cast<int>(collector.Stored().size()), stored);
}

TEST(CollectorInjection, TheSameSeedMakesTheSameDecisions) {
    const FaultOptions faults{.failRate = 0.3, .dropRate = 0.2, .seed = 42};
    RunningCollector first(faults);
    RunningCollector second(faults);
    FaultOptions otherSeed = faults;
    otherSeed.seed = 43;
    RunningCollector third(otherSeed);
    const std::vector<int> decisions = Statuses(first, 100);
    EXPECT_EQ(Statuses(second, 100), decisions);
    EXPECT_NE(Statuses(third, 100), decisions);
    EXPECT_GT(CountOf(decisions, 0), 0);
    EXPECT_GT(CountOf(decisions, 500), 0);
}

struct InitCase {
    std::string name;
    FaultOptions faults;
    int initStatus;  // 0: dropped
    int eventStatus;
};

void PrintTo(const InitCase& init, std::ostream* out) {
    *out << init.name;
}

class CollectorInitInjection : public ::testing::TestWithParam<InitCase> {};

TEST_P(CollectorInitInjection, SparesInitUnlessAskedNotTo) {
    const InitCase& init = GetParam();
    RunningCollector collector(init.faults);
    EXPECT_EQ(Statuses(collector, 3, RequestType::INIT), std::vector<int>(3, init.initStatus));
    EXPECT_EQ(Statuses(collector, 3), std::vector<int>(3, init.eventStatus));
}

INSTANTIATE_TEST_SUITE_P(
    CollectorInjection, CollectorInitInjection,
    ::testing::Values(InitCase{"FailRate", {.failRate = 1.0}, 200, 500},
                      InitCase{"DropRate", {.dropRate = 1.0}, 200, 0},
                      InitCase{"FailInit", {.failRate = 1.0, .failInit = true}, 500, 500},
                      InitCase{"DropInit", {.dropRate = 1.0, .failInit = true}, 0, 0}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace blush::collector::test
