#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/AutoplayCommand.h"
#include "tests/app/autoplay/AutoplayFixture.h"
#include "tests/support/TempFolder.h"

namespace blush {
namespace {

struct StoreVisit {
    int exitCode = 0;
    std::string out;
    std::vector<int> balances;         // after each reward
    std::vector<std::string> unlocked; // item ids, in order
    std::vector<int> afterUnlock;      // the balance after each
};

StoreVisit Shop(int levels, const std::filesystem::path& data) {
    AutoplayOptions options;
    options.assetsFolder = test::autoplay::GameAssets();
    options.levels = levels;
    options.store = true;
    options.dataFolder = data;
    options.echoLog = false;
    std::ostringstream out, err;
    StoreVisit visit;
    visit.exitCode = RunAutoplay(options, out, err).exitCode;
    visit.out = out.str() + err.str();
    // "level N store balance B" and "level N store unlocked ITEM in TAB, balance B".
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string level, number, store, what, item, in, tab, balanceWord;
        int balance = -1;
        words >> level >> number >> store >> what;
        if (level != "level" || store != "store") continue;
        if (what == "balance" && words >> balance) visit.balances.push_back(balance);
        if (what == "unlocked" && words >> item >> in >> tab >> balanceWord >> balance) {
            visit.unlocked.push_back(item);
            visit.afterUnlock.push_back(balance);
        }
    }
    return visit;
}

TEST(AutoplayStore, AfterEachWonLevelTakesTheRewardAndBuysWhileItCanPayNeverTheSameItemTwice) {
    if (!test::autoplay::GameContentPresent()) GTEST_SKIP() << "the game's assets hold no level yet";
    test::TempFolder data;
    const StoreVisit first = Shop(2, data.Path());
    ASSERT_EQ(first.exitCode, kAutoplayPlayed) << first.out;
    // Each visit: the reward of 1000, then two unlocks of 500 each.
    EXPECT_EQ(first.balances, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(first.afterUnlock, (std::vector<int>{500, 0, 500, 0}));

    const StoreVisit second = Shop(1, data.Path());  // goes on from the stored level and store
    ASSERT_EQ(second.exitCode, kAutoplayPlayed) << second.out;
    std::set<std::string> owned(first.unlocked.begin(), first.unlocked.end());
    for (const std::string& item : second.unlocked) EXPECT_TRUE(owned.insert(item).second) << item << " was bought again";
    EXPECT_EQ(owned.size(), 6u) << first.out << second.out;
}

}  // namespace
}  // namespace blush
