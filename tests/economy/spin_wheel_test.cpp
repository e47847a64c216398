// The spin wheel and its free-spin timer through a real scene and the test's
// clock: the draw against the weights over many seeded spins, where the wheel
// stops and what a prize credits, the paid spin's price (refused without the
// coins, charged with its prize), a spin cut short by closing the wheel, the
// countdown, the free spin while the wheel turns, and wheels the scene got
// wrong (no prizes, zero weights, fewer slots, no curves).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "economy/register_economy.h"
#include "economy/spin_manager.h"
#include "economy/spin_wheel.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "progression/menu_services.h"
#include "tests/economy/reward_scenes.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

constexpr float kFourHoursMs = 4 * 3600 * 1000.0f;

// One prize as the tests describe it. The priority is its weight in the draw, where zero means it
// cannot come up, and start() turns each entry into an asset file of its own.
struct Prize {
    int priority;
    std::string rewards;  // the _rewards list's JSON
};

// Shared by every suite here: start() builds the prizes and the scene, and the accessors look
// their objects up by name on each call, so they work only once start() has booted the scene.
struct WheelTest : ::testing::Test, test::GameFixture {
    static std::vector<std::string>& sounds() {
        // Static because the sound player below captures nothing and has to reach the list without
        // a fixture. The list therefore outlives a single test, and the constructor empties it so
        // that one test's sounds do not show up in the next.
        static std::vector<std::string> heard;
        return heard;
    }
    WheelTest() {
        sounds().clear();
        menu_services::set_sound_player([](const std::string& name) { sounds().push_back(name); });
    }
    // Takes the recorder out again, so sounds played after this test do not land in its list.
    ~WheelTest() override { menu_services::set_sound_player(nullptr); }

    // Prizes as asset files, the wheel with `slots` slots, and the spin screen.
    void start(const std::vector<Prize>& prizes, int slots = 8, const std::string& curves = R"([{"keys": [[0, 0], [0.5, 0.8], [1, 1]]}])") {
        // The component types and the prize files have to be in place before boot(), because the
        // scene names both.
        register_economy_types(eng::Registry::global());
        std::string refs, texts, slot_objects;
        for (std::size_t i = 0; i < prizes.size(); ++i) {
            const std::string path = "test-prizes/" + std::to_string(i) + ".json";
            content.add_virtual_file(path, R"({"type": "Kavo_Reward", "_name": "Prize )" + std::to_string(i) +
                                               R"(", "priority": )" + std::to_string(prizes[i].priority) +
                                               R"(, "_rewards": )" + prizes[i].rewards + "}");
            refs += (i ? ", \"" : "\"") + path + "\"";
        }
        // Builds two matching lists, the paths the wheel writes its labels to and the child
        // objects those paths lead to. With fewer slots than prizes, the later prizes have no
        // label.
        for (int i = 0; i < slots; ++i) {
            texts += (i ? ", \"" : "\"") + std::string("Wheel/Slot") + std::to_string(i) + "\"";
            slot_objects += (i ? ", " : "") + std::string(R"({"name": "Slot)") + std::to_string(i) +
                            R"(", "components": [{"type": "Text"}]})";
        }
        // Panel serves as both the reward panel and its text, so one object shows whether the
        // prize appeared and what it was called. TimeToOpen is in milliseconds: 14400000 is the
        // four hours the timer cases count down from.
        ASSERT_TRUE(boot({R"({"name": "Menu", "objects": [)" + test::wallet_object() + R"(,
          {"name": "Wheel", "components": [{"type": "SpinWheel", "prize": [)" + refs + R"(], "animationCurves": )" +
                          curves + R"(, "_rewardTexts": [)" + texts + R"(], "rewardPanel": "Panel", "rewardPaneltext": "Panel",
             "buyWarning": "Warning"}], "children": [)" + slot_objects + R"(]},
          {"name": "Panel", "active": false, "components": [{"type": "Text"}]},
          {"name": "Warning", "active": false},
          {"name": "Spins", "components": [{"type": "SpinManager", "FreeSpinBtn": "Free", "SpinBtn": "Paid",
             "timeText": "Time", "TimeToOpen": 14400000, "_spinWheel": "Wheel"}]},
          {"name": "Free"}, {"name": "Paid"}, {"name": "Time", "components": [{"type": "Text"}]}]})"}));
        frames(1);
    }
    SpinWheel& wheel() { return *engine.find("Wheel")->get_component<SpinWheel>(); }
    SpinManager& spins() { return *engine.find("Spins")->get_component<SpinManager>(); }
    bool shown(const char* path) { return engine.find(path)->active_self(); }
    std::string text(const char* path) { return engine.find(path)->get_component<eng::Text>()->text; }
    int coins() { return store.get_int("Coins"); }
    // Fifteen seconds is enough for the longest spin: 8 turns at 1.5 seconds each take 12. Returns
    // straight away if the wheel is not turning.
    void spin_to_rest() { run_until([&] { return !wheel().spinning; }, 15); }
    float angle() { return engine.find("Wheel")->transform().local_euler_angles().z; }
};

const std::string kCoins10 = R"([{"prefsValue": "Coins", "value": 10}])";

TEST_F(WheelTest, DrawsFollowTheWeightsOverManySeededSpins) {
    // The weights add up to 1000, the total used below, so a weight of 300 is a chance of 0.3. The
    // zero in the middle checks that a prize without weight is skipped while those after it keep
    // their share.
    const std::vector<int> weights{100, 300, 50, 0, 200, 100, 150, 100};
    std::vector<Prize> prizes;
    for (int w : weights) prizes.push_back({w, kCoins10});
    start(prizes);
    constexpr int kDraws = 40000;
    std::vector<int> drawn(weights.size(), 0);
    for (int i = 0; i < kDraws; ++i) ++drawn[static_cast<std::size_t>(wheel().GetRewardNumber())];
    const double total = 1000;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double p = weights[i] / total, expected = p * kDraws;
        // Binomial spread. For weight 300, 12000 draws are expected with a sigma of about 91.7, so
        // the count may be off by about 367. For weight 0 sigma is zero and only the 0.5 remains,
        // which allows no draw at all.
        const double sigma = std::sqrt(kDraws * p * (1 - p));
        EXPECT_NEAR(drawn[i], expected, 4 * sigma + 0.5) << "prize " << i << " of weight " << weights[i];
    }
    EXPECT_EQ(drawn[3], 0);
}

TEST_F(WheelTest, ASpinStopsOnItsSlotAndCreditsEachEntryOfThePrize) {
    // Only prize 3 has any weight, so the draw is certain and the stopping angle and credits can
    // be checked exactly.
    std::vector<Prize> prizes(8, {0, kCoins10});
    prizes[3] = {100, R"([{"prefsValue": "Coins", "value": 500}, {"prefsValue": "Xp", "value": 10, "addValue": false},
                         {"prefsValue": "Gems", "value": 7}])"};
    start(prizes);
    store.set_int("Xp", 99);
    store.set_int("Gems", 3);
    EXPECT_FLOAT_EQ(wheel().anglePerItem, 45);
    EXPECT_EQ(text("Wheel/Slot3"), "Prize 3");
    wheel().Spin(0);
    EXPECT_TRUE(wheel().spinning);
    const int turns = wheel().randomTime;
    EXPECT_GE(turns, 3);
    EXPECT_LE(turns, 8);
    int frames_turning = 0;
    // The frame limit ends the loop even if the wheel never stops; the duration check below would
    // then fail instead of the test hanging.
    while (wheel().spinning && frames_turning < 1000) {
        frames(1);
        ++frames_turning;
    }
    EXPECT_NEAR(frames_turning * test::kFrame, turns * 1.5, 0.05);
    // Whole turns drop out and a negative angle is brought into 0 to 360 first, so -225 also
    // counts as 135. Slot 3 of eight lies at 3 * 45 = 135 degrees.
    EXPECT_NEAR(std::fmod(angle() + 360, 360.0f), 135, 0.01);
    EXPECT_EQ(coins(), test::kStartCoins + 500);
    // The entry with addValue false replaces the stored 99 by 10, while the gems, which leave
    // addValue out, are added: 3 + 7 = 10.
    EXPECT_EQ(store.get_int("Xp"), 10);
    EXPECT_EQ(store.get_int("Gems"), 10);
    EXPECT_TRUE(shown("Panel"));
    EXPECT_EQ(text("Panel"), "Prize 3");
}

TEST_F(WheelTest, APaidSpinWithoutTheCoinsIsRefusedAndOneWithThemIsChargedWithItsPrize) {
    start(std::vector<Prize>(8, {100, kCoins10}));
    // One coin short of the price of 100.
    store.set_int("Coins", 99);
    wheel().Spin(1);
    EXPECT_FALSE(wheel().spinning);
    EXPECT_TRUE(shown("Warning"));
    EXPECT_EQ(sounds(), std::vector<std::string>{"Buywarning"});
    EXPECT_EQ(coins(), 99);
    run_seconds(2.1);
    EXPECT_FALSE(shown("Warning"));

    store.set_int("Coins", 150);
    wheel().Spin(1);
    ASSERT_TRUE(wheel().spinning);
    wheel().Spin(1);  // while it turns: ignored, nothing charged
    frames(30);
    EXPECT_EQ(coins(), 150);  // the price goes with the prize
    spin_to_rest();
    // One price and one prize, 60 coins. Had the second call been charged too, the balance would
    // be lower by another 100.
    EXPECT_EQ(coins(), 150 - 100 + 10);
}

TEST_F(WheelTest, ClosingTheWheelMidSpinStopsItOnItsSlotAndPaysAtOnce) {
    start(std::vector<Prize>(8, {100, kCoins10}));
    store.set_int("Coins", 200);
    wheel().Spin(1);
    frames(20);
    // No frame runs between closing and the checks, so the stop and the payment must happen inside
    // this call.
    engine.find("Wheel")->set_active(false);
    EXPECT_FALSE(wheel().spinning);
    EXPECT_EQ(coins(), 200 - 100 + 10);
    // All eight prizes weigh the same, so the slot is not known beforehand and the expected angle
    // comes from the number the wheel drew.
    EXPECT_NEAR(std::fmod(angle() + 360, 360.0f), 45.0f * wheel().itemNumber, 0.01);
    engine.find("Wheel")->set_active(true);
    // Long enough for a leftover spin to go on and pay a second time after reopening.
    frames(400);
    EXPECT_EQ(coins(), 200 - 100 + 10);  // paid once
}

struct BrokenWheel {
    const char* what;
    std::vector<Prize> prizes;
    int slots;
    std::string curves;
    // Whether the paid spin should start at all; if not, the coins must stay as they were.
    bool spins;
};

class WheelsGotWrong : public WheelTest, public ::testing::WithParamInterface<BrokenWheel> {};

TEST_P(WheelsGotWrong, NeverReadOutsideAListNorChargeWithoutAPrize) {
    const BrokenWheel& c = GetParam();
    start(c.prizes, c.slots, c.curves);
    store.set_int("Coins", 300);
    wheel().Spin(1);
    EXPECT_EQ(wheel().spinning, c.spins) << c.what;
    spin_to_rest();
    EXPECT_EQ(coins(), c.spins ? 300 - 100 + 10 : 300) << c.what;
}

// Without a prize to draw, the spin is refused and 300 coins stay 300. Missing labels or curves
// only affect how the spin looks, so it still runs and leaves 300 - 100 + 10 = 210.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelsGotWrong,
    ::testing::Values(BrokenWheel{"no prizes", {}, 8, "[]", false},
                      BrokenWheel{"all weights zero", std::vector<Prize>(4, {0, kCoins10}), 8, "[]", false},
                      BrokenWheel{"fewer slots than prizes", std::vector<Prize>(8, {100, kCoins10}), 3, "[]", true},
                      BrokenWheel{"no curves", std::vector<Prize>(8, {100, kCoins10}), 8, "[]", true},
                      BrokenWheel{"a curve without keys", std::vector<Prize>(8, {100, kCoins10}), 8, R"([{"keys": []}])",
                                  true}));

// hours_ago counts only when last_used is "ago"; any other text is stored exactly as given.
struct TimerCase {
    const char* what;
    std::optional<int> has_free_spin;         // none: missing
    std::optional<std::string> last_used;     // none: missing; else hours ago, or text as stored
    double hours_ago;
    bool free;
    const char* countdown;
};

class FreeSpinTimer : public WheelTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(FreeSpinTimer, TheClockDecidesTheFreeSpinAndTheCountdown) {
    const TimerCase& c = GetParam();
    // Saved before start(), so the scene boots with these values as if left by an earlier run.
    if (c.has_free_spin) store.set_int("hasFreeSpin", *c.has_free_spin);
    if (c.last_used)
        store.set_string("lastFreeSpinUsed", *c.last_used == "ago"
                                                 ? std::to_string(clock.now().add_hours(-c.hours_ago).ticks())
                                                 : *c.last_used);
    start(std::vector<Prize>(8, {100, kCoins10}));
    frames(1);
    EXPECT_EQ(shown("Free"), c.free) << c.what;
    EXPECT_EQ(shown("Paid"), !c.free) << c.what;
    EXPECT_EQ(text("Time"), c.countdown) << c.what;
}

// A granted spin is free even half an hour after the last one. In the 3h 05m 09s case, 11109 of
// the 14400 seconds remain, so the last use was 3291 seconds ago. Negative hours put the last use
// 5000 days ahead, which frees the spin instead of locking it for years.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeSpinTimer,
    ::testing::Values(
        TimerCase{"a fresh install: the first spin is free", {}, {}, 0, true, ""},
        TimerCase{"granted", 1, std::string("ago"), 0.5, true, ""},
        TimerCase{"used an hour ago", 0, std::string("ago"), 1, false, "3h 00m 00s"},
        TimerCase{"3h 05m 09s to go", 0, std::string("ago"), (4 * 3600 - (3 * 3600 + 5 * 60 + 9)) / 3600.0, false,
                  "3h 05m 09s"},
        TimerCase{"the time is up", 0, std::string("ago"), 4.01, true, "00:00:00"},
        TimerCase{"the clock set far back", 0, std::string("ago"), -5000 * 24, true, "00:00:00"},
        TimerCase{"a damaged time counts as missing: now", 0, std::string("12x4"), 0, false, "4h 00m 00s"},
        TimerCase{"a time past the calendar's end", 0, std::string("18446744073709551615"), 0, true, "00:00:00"}));

TEST_F(WheelTest, TheFreeSpinIsSpentWithItsPrizeAndIgnoredWhileTheWheelTurns) {
    start(std::vector<Prize>(8, {100, kCoins10}));
    ASSERT_TRUE(shown("Free"));
    spins().UseFreeSpin();
    EXPECT_TRUE(wheel().spinning);
    EXPECT_FALSE(shown("Free"));
    EXPECT_EQ(store.get_int("hasFreeSpin"), 1);  // spent when the prize is paid
    frames(10);
    EXPECT_FALSE(shown("Free"));
    spin_to_rest();
    EXPECT_EQ(store.get_int("hasFreeSpin"), 0);
    // The four hours start when the prize is paid, not when the button is pressed.
    EXPECT_EQ(store.get_string("lastFreeSpinUsed"), std::to_string(clock.now().ticks()));
    EXPECT_EQ(coins(), test::kStartCoins + 10);

    // Granted again while a paid spin turns: using it does nothing then.
    store.set_int("hasFreeSpin", 1);
    // The buttons follow the store only when a frame runs.
    frames(1);
    ASSERT_TRUE(shown("Free"));
    wheel().Spin(1);
    spins().UseFreeSpin();
    EXPECT_TRUE(shown("Free"));
    EXPECT_EQ(store.get_int("hasFreeSpin"), 1);
    spin_to_rest();
    // The free prize from before plus one paid spin; the ignored free spin added nothing.
    EXPECT_EQ(coins(), test::kStartCoins + 10 - 100 + 10);
    clock.advance_seconds(3600);
    // The grant kept from before is still usable, though only about an hour of the four has
    // passed.
    spins().UseFreeSpin();
    spin_to_rest();
    EXPECT_EQ(store.get_int("hasFreeSpin"), 0);
    // Counted from this second use. Measured from the first one, the time would already be up and
    // the button would show.
    clock.advance_seconds(4 * 3600 - 1);
    frames(1);
    EXPECT_FALSE(shown("Free"));
    EXPECT_EQ(text("Time"), "0h 00m 01s");
    clock.advance_seconds(1.5);
    frames(1);
    EXPECT_TRUE(shown("Free"));
}

}  // namespace
