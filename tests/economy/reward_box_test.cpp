// The reward chest through a real scene: what its counter shows frame by
// frame, that it credits once per reward (at the count's end, with one coin
// event), that a chest hidden mid-count still pays, experience and the card
// kind, and a count near the top of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/register_economy.h"
#include "economy/reward_box.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "tests/economy/reward_scenes.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

struct ChestTest : ::testing::Test, test::GameFixture {
    int coin_events = 0;

    // The fields are extra JSON for the chest's component and must start with a comma. The chest
    // starts inactive, so nothing counts until a test shows it.
    void start(const std::string& fields) {
        register_economy_types(eng::Registry::global());
        ASSERT_TRUE(boot({R"({"name": "Menu", "objects": [)" + test::wallet_object() + ", " +
                          test::chest_object("Chest", fields) + "]}"}));
        // Added after the boot, so coin events sent while the scene loads are not counted.
        CurrencyManager::coinsChangedEvent.add([this](std::string) { ++coin_events; });
    }
    eng::Object& chest_object() { return *engine.find("Chest"); }
    RewardBox& chest() { return *chest_object().get_component<RewardBox>(); }
    std::string counter() { return engine.find("Chest/Count")->get_component<eng::Text>()->text; }
    bool shown(const char* path) { return engine.find(path)->active_self(); }
    int coins() { return store.get_int("Coins"); }

    // Shows the chest and records each new counter value until OK shows.
    std::vector<std::string> open_and_watch(int most_frames = 400) {
        chest_object().set_active(true);
        std::vector<std::string> seen;
        // The frame limit ends the loop when OK never shows, so a stuck count fails a comparison
        // instead of hanging the test.
        for (int i = 0; i < most_frames && !shown("Chest/Ok"); ++i) {
            frames(1);
            // Empty text and repeats are dropped: the result lists the changes of the counter, not
            // how many frames each value stayed.
            if (!counter().empty() && (seen.empty() || seen.back() != counter())) seen.push_back(counter());
        }
        return seen;
    }
};

std::vector<std::string> numbers(std::initializer_list<int> v) {
    std::vector<std::string> out;
    for (int n : v) out.push_back(std::to_string(n));
    return out;
}

struct CountCase {
    int amount;
    std::vector<std::string> shown;
};

class ChestCount : public ChestTest, public ::testing::WithParamInterface<CountCase> {};

// The total is the wallet's 500 plus the amount: 750 for 250. The case of 0 shows a single "0" and
// still sends its one coin event.
TEST_P(ChestCount, ShowsEveryStepThenCreditsTheAmountOnceWithOneCoinEvent) {
    const CountCase& c = GetParam();
    start(R"(, "mRewardType": "coins", "Cashtogive": )" + std::to_string(c.amount));
    EXPECT_EQ(open_and_watch(), c.shown);
    EXPECT_EQ(coins(), test::kStartCoins + c.amount);
    EXPECT_EQ(coin_events, 1);
    EXPECT_EQ(engine.find("Chest/Total")->get_component<eng::Text>()->text, std::to_string(test::kStartCoins + c.amount));
    EXPECT_EQ(engine.find("Chest/Given")->get_component<eng::Text>()->text, "+" + std::to_string(c.amount));
}

// The step shrinks as the end nears. At 140, with 110 left, it is 20; at 160, with 90 left, it is
// 10; at 230, with 20 left, it is still 10; at 240, with 10 left, it is 1.
std::vector<std::string> count_250() {
    std::vector<std::string> v;
    for (int k = 0; k <= 160; k += 20) v.push_back(std::to_string(k));
    for (int k = 170; k <= 240; k += 10) v.push_back(std::to_string(k));
    for (int k = 241; k <= 250; ++k) v.push_back(std::to_string(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(Amounts, ChestCount,
                         ::testing::Values(CountCase{7, numbers({0, 1, 2, 3, 4, 5, 6, 7})}, CountCase{250, count_250()},
                                           CountCase{0, numbers({0})}));

TEST_F(ChestTest, TheCountShowsOneValueEachHundredthOfASecondAtMostOnePerFrame) {
    start(R"(, "Cashtogive": 7)");
    chest_object().set_active(true);
    frames(1);  // opening: the kind is read at the frame's end
    std::vector<std::string> per_frame;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        per_frame.push_back(counter());
    }
    // 0.1 s hidden and 0.1 s shown before the count; then a new value each frame.
    const auto first = std::find(per_frame.begin(), per_frame.end(), "0");
    // Stops here when the count never began, since the range below starts at this iterator.
    ASSERT_NE(first, per_frame.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 8), numbers({0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ChestTest, ShowingThePaidChestAgainPaysNothingMore) {
    start(R"(, "Cashtogive": 40)");
    open_and_watch();
    ASSERT_EQ(coins(), test::kStartCoins + 40);
    chest().OK();
    frames(1);
    EXPECT_FALSE(chest_object().active_self());
    // A second showing brings OK back without a new count, and the coins stay at 540.
    open_and_watch(100);
    EXPECT_EQ(coins(), test::kStartCoins + 40);
    EXPECT_TRUE(shown("Chest/Ok"));  // the paid chest can still be closed
    // A new reward handed to it is paid.
    chest().Offer(RewardBox::RewardType::coins, 5);
    // Waits on owed() and not on OK, because OK is already showing from the visit before.
    for (int i = 0; i < 100 && chest().owed(); ++i) frames(1);
    EXPECT_EQ(coins(), test::kStartCoins + 45);
}

TEST_F(ChestTest, HidingTheChestMidCountCreditsTheRestAtOnce) {
    start(R"(, "Cashtogive": 3000)");
    bool credited = false;
    chest_object().set_active(true);
    // The offer takes the place of the scene's own 3000 and does not add to it: the final total is
    // 3500, not 6500.
    chest().Offer(RewardBox::RewardType::coins, 3000, [&] { credited = true; });
    // Far enough to be inside the count but well before its end, which the two asserts below
    // confirm.
    frames(20);
    ASSERT_FALSE(credited);
    ASSERT_EQ(coins(), test::kStartCoins);
    // No frame runs between this and the checks, so the credit and the callback must both happen
    // inside the call.
    chest_object().set_active(false);
    EXPECT_TRUE(credited);
    EXPECT_EQ(coins(), test::kStartCoins + 3000);
    chest_object().set_active(true);
    frames(60);
    EXPECT_EQ(coins(), test::kStartCoins + 3000);
}

TEST_F(ChestTest, ExperienceGoesToXpAndACardCountsNothingAndKeepsOkHidden) {
    start(R"(, "mRewardType": "xp", "Cashtogive": 12)");
    // Set before the chest opens, so the reward is seen to add to saved experience: 30 + 12 = 42.
    store.set_int("Xp", 30);
    open_and_watch();
    EXPECT_EQ(store.get_int("Xp"), 42);
    EXPECT_EQ(coins(), test::kStartCoins);
    EXPECT_EQ(coin_events, 0);
    EXPECT_TRUE(shown("Chest/Xp"));

    chest().OK();
    frames(1);
    chest_object().set_active(true);
    // The amount 99 must have no effect for a card: experience stays at 42 and the coins at 500.
    chest().Offer(RewardBox::RewardType::card, 99);
    frames(60);
    EXPECT_EQ(counter(), "");
    EXPECT_FALSE(shown("Chest/Ok"));
    EXPECT_FALSE(shown("Chest/Coins"));
    EXPECT_EQ(store.get_int("Xp"), 42);
    EXPECT_EQ(coins(), test::kStartCoins);
}

TEST(ChestSteps, ACountToTheLargestAmountEndsOnItExactly) {
    // 64 bits are needed because the loop ends by stepping past INT_MAX, which would overflow an
    // int.
    std::int64_t k = 0, last = -1, steps = 0;
    // At k == INT_MAX nothing is left to count, and CountStep(0) must still be positive or the
    // loop would never end.
    while (k <= INT_MAX) {
        last = k;
        k += RewardBox::CountStep(std::int64_t{INT_MAX} - k);
        ++steps;
    }
    EXPECT_EQ(last, INT_MAX);
    // Bounds the time a huge reward takes. The average step must be about 976 or more; steps of 20
    // alone would need some 107 million.
    EXPECT_LT(steps, 2'200'000);
}

}  // namespace
