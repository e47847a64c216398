/*
 * Checks that calendar fields, 100 ns tick counts and text convert into one another without loss,
 * and that bad input yields an empty optional. A table of chosen moments goes through make,
 * from_ticks, format and parse, while a sweep over the years 1 to 9999 compares dates with
 * std::chrono. Further tests cover refused fields and texts, custom patterns, and arithmetic that
 * clamps to the range 0 to max_ticks. The tests share constant tables but no changing state, so
 * they can run in any order.
 */
#include "platform/clock/date_time.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace eng;

namespace {

// A row with ticks of 0 skips the tick comparison, as the 2023 and 2024 rows do; the remaining
// checks still run. Expected counts are whole days before the date plus the time of day: 29
// February of year 4 follows three 365-day years, 31 days and 28 days, 1154 in total. The last row
// is max_ticks - 9999 because its millisecond spans 10000 ticks and the fields name the first of
// them.
struct Moment {
    int y, mo, d, h, mi, s, ms;
    std::int64_t ticks;
    const char* text;  // in date_pattern
};

// Tick counts checked against the well-known values of other 100 ns calendars
// (2000-01-01 is 630822816000000000, the Unix epoch 621355968000000000).
const Moment moments[] = {
    {1, 1, 1, 0, 0, 0, 0, 0, "0001/01/01 00:00:00"},
    {1, 12, 31, 23, 59, 59, 0, 364 * ticks_per_day + 86399 * ticks_per_second, "0001/12/31 23:59:59"},
    {4, 2, 29, 0, 0, 0, 0, (365 * 3 + 31 + 28) * ticks_per_day, "0004/02/29 00:00:00"},
    {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, "1970/01/01 00:00:00"},
    {2000, 1, 1, 0, 0, 0, 0, 630822816000000000, "2000/01/01 00:00:00"},
    {2000, 2, 29, 12, 30, 15, 0, 630822816000000000 + 59 * ticks_per_day + (12 * 3600 + 30 * 60 + 15) * ticks_per_second,
     "2000/02/29 12:30:15"},
    {1900, 3, 1, 0, 0, 0, 0, 630822816000000000 - 36465 * ticks_per_day, "1900/03/01 00:00:00"},
    {2023, 4, 30, 23, 59, 59, 999, 0, "2023/04/30 23:59:59"},
    {2024, 12, 31, 8, 5, 9, 0, 0, "2024/12/31 08:05:09"},
    {9999, 12, 31, 23, 59, 59, 999, max_ticks - 9999, "9999/12/31 23:59:59"},
};

class MomentTest : public ::testing::TestWithParam<Moment> {};

TEST_P(MomentTest, FieldsTicksAndTextRoundTrip) {
    const Moment& m = GetParam();
    auto t = DateTime::make(m.y, m.mo, m.d, m.h, m.mi, m.s, m.ms);
    ASSERT_TRUE(t);
    if (m.ticks) {
        EXPECT_EQ(t->ticks(), m.ticks);
    }
    auto back = DateTime::from_ticks(t->ticks());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *t);
    EXPECT_EQ(back->year(), m.y);
    EXPECT_EQ(back->month(), m.mo);
    EXPECT_EQ(back->day(), m.d);
    EXPECT_EQ(back->hour(), m.h);
    EXPECT_EQ(back->minute(), m.mi);
    EXPECT_EQ(back->second(), m.s);
    EXPECT_EQ(back->millisecond(), m.ms);

    EXPECT_EQ(t->format(), m.text);
    auto parsed = DateTime::parse(m.text);
    ASSERT_TRUE(parsed);
    // The pattern holds whole seconds: parsing drops the milliseconds only.
    EXPECT_EQ(parsed->ticks(), t->ticks() - m.ms * ticks_per_millisecond);
}

INSTANTIATE_TEST_SUITE_P(Calendar, MomentTest, ::testing::ValuesIn(moments));

// Every day of the calendar against the standard library's civil calendar: a
// wrong century rule or an off-by-one at a month end shows up here.
TEST(DateTime, EveryDayAgreesWithTheStandardCalendar) {
    using namespace std::chrono;
    const sys_days first = year{1} / January / 1;
    const sys_days last = year{9999} / December / 31;
    // Day 1 of year 1 is tick 0, and the count grows by one day's ticks in step with d, so it
    // never depends on the code under test.
    std::int64_t expected_ticks = 0;
    for (sys_days d = first; d <= last; d += days{1}, expected_ticks += ticks_per_day) {
        const year_month_day ymd{d};
        const int y = int(ymd.year()), mo = int(unsigned(ymd.month())), dd = int(unsigned(ymd.day()));
        auto t = DateTime::make(y, mo, dd);
        ASSERT_TRUE(t) << y << "-" << mo << "-" << dd;
        ASSERT_EQ(t->ticks(), expected_ticks) << y << "-" << mo << "-" << dd;
        // The last tick before midnight must still belong to the same day, which catches rounding
        // up in the conversion back to fields.
        auto back = DateTime::from_ticks(expected_ticks + ticks_per_day - 1);
        ASSERT_EQ(back->year(), y);
        ASSERT_EQ(back->month(), mo);
        ASSERT_EQ(back->day(), dd);
        // c_encoding counts from Sunday as 0 to Saturday as 6, and day_of_week must use the same
        // numbering.
        ASSERT_EQ(back->day_of_week(), int(weekday{d}.c_encoding()));
    }
    // The loop leaves the count at the start of year 10000, so one tick less is the last valid
    // moment.
    EXPECT_EQ(expected_ticks - 1, max_ticks);
}

TEST(DateTime, OutOfRangeFieldsAndTicksAreRefused) {
    EXPECT_FALSE(DateTime::make(0, 1, 1));
    EXPECT_FALSE(DateTime::make(10000, 1, 1));
    EXPECT_FALSE(DateTime::make(2023, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no leap day, while 2000 has one.
    EXPECT_FALSE(DateTime::make(1900, 2, 29));
    EXPECT_TRUE(DateTime::make(2000, 2, 29));
    EXPECT_FALSE(DateTime::make(2024, 4, 31));
    EXPECT_FALSE(DateTime::make(2024, 13, 1));
    EXPECT_FALSE(DateTime::make(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::make(2024, 1, 1, 0, 0, 0, 1000));
    EXPECT_FALSE(DateTime::from_ticks(-1));
    EXPECT_FALSE(DateTime::from_ticks(max_ticks + 1));
}

// These cover wrong digit counts, separators, stray characters at either end and fields out of
// range. The seconds value 60 is refused too, so leap seconds have no text form.
const char* malformed[] = {
    "",
    "2024/01/01",
    "2024/01/01 00:00:00 ",
    " 2024/01/01 00:00:00",
    "2024-01-01 00:00:00",
    "24/01/01 00:00:00",
    "2024/1/01 00:00:00",
    "2024/01/01 0:00:00",
    "2024/01/01 00:00:0x",
    "+024/01/01 00:00:00",
    "0000/01/01 00:00:00",
    "2023/02/29 00:00:00",
    "2024/13/01 00:00:00",
    "2024/00/10 00:00:00",
    "2024/04/31 00:00:00",
    "2024/01/01 24:00:00",
    "2024/01/01 00:60:00",
    "2024/01/01 00:00:60",
    "2024/01/01T00:00:00",
    "2024/01/01 00:00:00\n",
    // A full-width digit two, then "024".
    "\uFF12024/01/01 00:00:00",
};

class MalformedTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedTest, ParseFailsCleanly) { EXPECT_FALSE(DateTime::parse(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Text, MalformedTest, ::testing::ValuesIn(malformed));

TEST(DateTime, OtherPatternsFormatAndParse) {
    // A single d, M, H, m or s writes no leading zero and reads one or two digits, while fff
    // always writes three: 45 ms becomes 045.
    auto t = *DateTime::make(2024, 3, 5, 7, 8, 9, 45);
    EXPECT_EQ(t.format("d/M/yyyy H:m:s.fff"), "5/3/2024 7:8:9.045");
    EXPECT_EQ(t.format("yyyy-MM-dd'T'HH"), "2024-03-05'T'07");  // unknown letters are literal
    EXPECT_EQ(DateTime::parse("5/3/2024 7:8:9.045", "d/M/yyyy H:m:s.fff"), t);
    EXPECT_EQ(DateTime::parse("15/12/2024 17:08:09.045", "d/M/yyyy H:m:s.fff"),
              DateTime::make(2024, 12, 15, 17, 8, 9, 45));
    // d takes at most two digits, so after 12 the parser meets 3 where the slash must be.
    EXPECT_FALSE(DateTime::parse("123/3/2024 7:8:9.045", "d/M/yyyy H:m:s.fff"));
}

TEST(DateTime, ArithmeticCrossesMonthsYearsAndSaturatesAtTheEnds) {
    auto feb28 = *DateTime::make(2024, 2, 28, 23, 0, 0);
    EXPECT_EQ(feb28.add_hours(1), DateTime::make(2024, 2, 29));
    EXPECT_EQ(feb28.add_days(2), DateTime::make(2024, 3, 1, 23));
    EXPECT_EQ(DateTime::make(2023, 12, 31, 23, 59, 59)->add_seconds(1), DateTime::make(2024, 1, 1));
    // Going back 365 days from 28 February 2024 does not cross that year's leap day, so it lands
    // on the same date in 2023.
    EXPECT_EQ(feb28.add_days(-365), DateTime::make(2023, 2, 28, 23));

    const auto later = feb28.add_seconds(36 * 3600 + 30);
    EXPECT_DOUBLE_EQ((later - feb28).total_hours(), 36.0 + 30.0 / 3600.0);
    EXPECT_DOUBLE_EQ((feb28 - later).total_seconds(), -(36.0 * 3600 + 30));
    EXPECT_LT(feb28, later);

    EXPECT_EQ(DateTime().add_seconds(-1).ticks(), 0);
    EXPECT_EQ(DateTime::make(9999, 12, 31)->add_days(2).ticks(), max_ticks);
    // 1e300 days is far beyond a 64-bit tick count, so the clamp has to come before the conversion
    // to an integer, which would otherwise be undefined.
    EXPECT_EQ(DateTime().add_days(1e300).ticks(), max_ticks);
    EXPECT_EQ(DateTime::make(9999, 12, 31)->add_days(-1e300).ticks(), 0);
}

}  // namespace
