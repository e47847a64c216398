#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace eng;

namespace {

TEST(Clock, TheInstalledClockIsTheOneReadAndMovesByHand) {
    FixedClock fixed(*DateTime::make(2024, 5, 1, 10, 0, 0));
    Installed<Clock> in_use(fixed);
    EXPECT_EQ(&eng::clock(), static_cast<Clock*>(&fixed));
    fixed.advance_seconds(90);
    EXPECT_EQ(eng::clock().now().format(), "2024/05/01 10:01:30");
    fixed.advance({ticks_per_day});
    EXPECT_EQ(eng::clock().now_ticks(), DateTime::make(2024, 5, 2, 10, 1, 30)->ticks());
}

// The system clock is the local wall clock: its date must be the one the C
// library gives for local time, not UTC.
TEST(Clock, SystemClockReadsLocalTime) {
    SystemClock system;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const DateTime now = system.now();
        const std::time_t after = std::time(nullptr);
        if (before != after) continue;  // a second boundary passed in between
        std::tm local{};
        localtime_r(&before, &local);
        EXPECT_EQ(now.year(), local.tm_year + 1900);
        EXPECT_EQ(now.month(), local.tm_mon + 1);
        EXPECT_EQ(now.day(), local.tm_mday);
        EXPECT_EQ(now.hour(), local.tm_hour);
        EXPECT_EQ(now.minute(), local.tm_min);
        return;
    }
    FAIL() << "the second changed during every attempt";
}

}  // namespace
