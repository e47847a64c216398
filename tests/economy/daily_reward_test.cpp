// The daily reward through a real scene and the test's clock: which day can
// be claimed and what the countdown says around a claim (24 and 48 hours, a
// broken streak, the week's wrap, a clock set back, a date it cannot read),
// the tiles' marks, a claim that is paid through the chest in one commit, a
// streak shorter than seven tiles, and a process killed between the claim and
// the credit.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "economy/daily_reward.h"
#include "economy/daily_reward_manager.h"
#include "economy/register_economy.h"
#include "economy/reward_box.h"
#include "platform/core/object.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "tests/economy/reward_scenes.h"
#include "tests/platform/prefs/temp_dir.h"
#include "tests/support/game_fixture.h"

using namespace rumble;

namespace {

struct DailyTest : ::testing::Test, test::GameFixture {
    void start(int tiles = 7, bool with_chest = true) {
        register_economy_types(eng::Registry::global());
        ASSERT_TRUE(boot({test::daily_scene(tiles, with_chest)}));
        frames(1);
    }
    DailyRewardManager& daily() { return *DailyRewardManager::Instance; }
    std::string left() { return engine.find("Box/Left/Text")->get_component<eng::Text>()->text; }
    bool shown(const std::string& path) { return engine.find(path)->active_self(); }
    void claimed(int day, double hours_ago) {
        store.set_int("lastReward", day);
        store.set_string("lastRewardTime", clock.now().add_hours(-hours_ago).format(eng::date_pattern));
    }
    // Claims and lets the chest count to its end.
    void claim_and_wait() {
        daily().Claim();
        run_until([&] { return !daily().claimPending(); }, 10);
        frames(1);
    }
};

struct AvailabilityCase {
    const char* what;
    std::optional<int> last_day;   // none: never claimed
    double hours_ago;
    bool available;
    int day;                       // availableReward
    int stored_last_day;           // "lastReward" afterwards
    const char* countdown;         // while waiting
};

class DailyAvailability : public DailyTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(DailyAvailability, TheClockDecidesTheDayAndTheCountdown) {
    const AvailabilityCase& c = GetParam();
    start();
    if (c.last_day) claimed(*c.last_day, c.hours_ago);
    EXPECT_EQ(daily().isRewardAvailable(), c.available) << c.what;
    EXPECT_EQ(daily().availableReward, c.day) << c.what;
    EXPECT_EQ(store.get_int("lastReward"), c.stored_last_day) << c.what;
    frames(1);
    EXPECT_EQ(shown("Box/Claim"), c.available) << c.what;
    EXPECT_EQ(shown("Box/Left"), !c.available) << c.what;
    if (!c.available) {
        EXPECT_EQ(left(), c.countdown) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyAvailability,
    ::testing::Values(AvailabilityCase{"never claimed", {}, 0, true, 0, -1, ""},
                      AvailabilityCase{"just claimed day 0", 0, 0, false, 1, 0, "24 H 00 m 00 s"},
                      AvailabilityCase{"23 hours on", 0, 23, false, 1, 0, "01 H 00 m 00 s"},
                      AvailabilityCase{"24 hours on: the next day", 2, 24, true, 3, 2, ""},
                      AvailabilityCase{"day 3, 30 hours on", 3, 30, true, 4, 3, ""},
                      AvailabilityCase{"day 6, 30 hours on: a new week", 6, 30, true, 0, 6, ""},
                      AvailabilityCase{"day 3, 47.9 hours on", 3, 47.9, true, 4, 3, ""},
                      AvailabilityCase{"day 3, 48 hours on: broken", 3, 48, true, 0, -1, ""},
                      AvailabilityCase{"day 3, 50 hours on: broken", 3, 50, true, 0, -1, ""},
                      AvailabilityCase{"clock set back 6 hours before the claim", 1, -6, false, 2, 1, "30 H 00 m 00 s"}));

TEST_F(DailyTest, AStoredTimeThatIsNoDateCountsAsNoClaimYet) {
    start();
    for (const char* text : {"04.01.2027 10:00:00", "2027/01/04 10:00", "٢٠٢٧/٠١/٠٤ ١٠:٠٠:٠٠", ""}) {
        store.set_int("lastReward", 4);
        store.set_string("lastRewardTime", text);
        EXPECT_TRUE(daily().isRewardAvailable()) << text;
        EXPECT_EQ(daily().availableReward, 0) << text;
    }
}

TEST_F(DailyTest, ABrokenStreakWritesLastRewardOnceNotEveryStep) {
    TempDir dir;
    ASSERT_TRUE(store.open(dir / "prefs.db"));
    int commits = 0;
    store.on_written([&] { ++commits; });
    start();
    claimed(3, 50);
    frames(50);
    EXPECT_EQ(store.get_int("lastReward"), -1);
    // The first frame's "lastReward" = -1 and the break's: not a commit a step.
    EXPECT_LE(commits, 2);
    store.on_written({});
    store.close();
}

TEST_F(DailyTest, TilesShowClaimedTodayAndLockedAroundTheDayToClaim) {
    start();
    claimed(2, 30);
    frames(1);
    for (int i = 0; i < 7; ++i) {
        const std::string d = "Box/Day" + std::to_string(i);
        const char* want = i < 3 ? "claimed" : i == 3 ? "today" : "locked";
        EXPECT_EQ(shown(d + "/Tick"), i < 3) << d << " " << want;
        EXPECT_EQ(shown(d + "/Hint"), i == 3) << d << " " << want;
        EXPECT_EQ(shown(d + "/Lock"), i > 3) << d << " " << want;
        auto* outline = engine.find(d)->get_component<eng::Outline>();
        EXPECT_EQ(outline->effect_distance.x, i == 3 ? -3.0f : -2.0f) << d;
    }
    EXPECT_EQ(engine.find("Box/Day4/Day")->get_component<eng::Text>()->text, "DAY 5");
    EXPECT_EQ(engine.find("Box/Day4/Coins")->get_component<eng::Text>()->text, "+500");
}

TEST_F(DailyTest, AClaimWritesTheDayTheTimeAndTheCoinsInTheFrameTheChestCredits) {
    start();
    claimed(1, 25);  // day 2 (300 coins) is due
    daily().Claim();
    daily().Claim();  // a second tap while the chest counts claims nothing more
    EXPECT_TRUE(shown("Box/Chest"));
    EXPECT_FALSE(shown("Box/Claim"));
    for (int i = 0; i < 200 && daily().claimPending(); ++i) {
        frames(1);
        if (!daily().claimPending()) break;
        // Until the credit, the save still says the day before.
        ASSERT_EQ(store.get_int("lastReward"), 1);
        ASSERT_EQ(store.get_int("Coins"), test::kStartCoins);
    }
    ASSERT_FALSE(daily().claimPending());
    EXPECT_EQ(store.get_int("lastReward"), 2);
    EXPECT_EQ(store.get_int("Coins"), test::kStartCoins + 300);
    EXPECT_EQ(store.get_string("lastRewardTime"), clock.now().format("yyyy/MM/dd HH:mm:ss"));
    frames(1);
    EXPECT_FALSE(daily().isRewardAvailable());
    EXPECT_EQ(left(), "24 H 00 m 00 s");
    // Closing the box mid-count pays and claims at once.
    clock.advance_seconds(25 * 3600);
    daily().Claim();
    frames(3);
    engine.find("Box")->set_active(false);
    EXPECT_FALSE(daily().claimPending());
    EXPECT_EQ(store.get_int("lastReward"), 3);
    EXPECT_EQ(store.get_int("Coins"), test::kStartCoins + 300 + 400);
}

TEST_F(DailyTest, WithoutAChestTheClaimPaysAtOnce) {
    start(7, false);
    daily().Claim();
    EXPECT_EQ(store.get_int("lastReward"), 0);
    EXPECT_EQ(store.get_int("Coins"), test::kStartCoins + 100);
}

TEST_F(DailyTest, AStreakOfFewerTilesWrapsAtItsLastTileAndNoTilesOfferNothing) {
    start(3);
    claimed(2, 30);
    EXPECT_TRUE(daily().isRewardAvailable());
    EXPECT_EQ(daily().availableReward, 0);
    claimed(6, 30);  // written by a longer week before
    EXPECT_TRUE(daily().isRewardAvailable());
    EXPECT_EQ(daily().availableReward, 0);
    claim_and_wait();
    EXPECT_EQ(store.get_int("Coins"), test::kStartCoins + 100);
}

TEST_F(DailyTest, NoTilesNothingToClaim) {
    start(0);
    EXPECT_FALSE(daily().isRewardAvailable());
    daily().Claim();
    frames(60);
    EXPECT_FALSE(store.has_key("lastRewardTime"));
}

// A real save file and a process killed with SIGKILL after `frames` frames of
// a claim's count: whatever the moment, the save holds the day and its coins
// together, or neither (and then the day is still there to claim).
class DailyKill : public ::testing::TestWithParam<int> {};

TEST_P(DailyKill, AKillBetweenClaimAndCreditLosesNeitherTheDayNorTheCoins) {
    const int kill_after = GetParam();
    TempDir dir;
    const auto file = dir / "prefs.db";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            test::GameFixture run;
            if (!run.store.open(file)) _exit(3);
            register_economy_types(eng::Registry::global());
            if (!run.boot({test::daily_scene(7)})) _exit(4);
            run.frames(2);
            DailyRewardManager::Instance->Claim();
            run.frames(kill_after);
            raise(SIGKILL);
        }
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise: " << status;

    eng::PrefsStore after;
    ASSERT_TRUE(after.open(file));
    const bool day_claimed = after.has_key("lastRewardTime");
    EXPECT_EQ(after.get_int("lastReward", -1), day_claimed ? 0 : -1);
    EXPECT_EQ(after.get_int("Coins"), test::kStartCoins + (day_claimed ? 100 : 0)) << "after " << kill_after;
    if (kill_after >= 60) {
        EXPECT_TRUE(day_claimed);  // the count is over by then
    }
    if (kill_after <= 5) {
        EXPECT_FALSE(day_claimed);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, DailyKill, ::testing::Values(0, 1, 5, 10, 20, 30, 40, 60, 100));

}  // namespace
