#include "calendar/dates.h"

#include <gtest/gtest.h>

// Century years are leap years only when 400 divides them: 2000 and 2400 have a 29 February, 1900
// and 2100 do not.
TEST(Dates, MonthLengthsFollowTheGregorianLeapRule) {
    struct Case {
        int year, month, days;
    } cases[] = {
        {2100, 2, 28}, {2000, 2, 29}, {1900, 2, 28},  {2400, 2, 29},  {2008, 2, 29},  {2009, 2, 28},
        {2008, 1, 31}, {2008, 3, 31}, {2008, 4, 30},  {2008, 5, 31},  {2008, 6, 30},  {2008, 7, 31},
        {2008, 8, 31}, {2008, 9, 30}, {2008, 10, 31}, {2008, 11, 30}, {2008, 12, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(2400));
    EXPECT_FALSE(isLeapYear(2007));
}

TEST(Dates, WeekdayStepsFromTheFirstWeekdayAndWraps) {
    MonthFacts saturdayStart{2008, 3, 6, 31};
    EXPECT_EQ(weekdayOfDay(saturdayStart, 1), 6);
    EXPECT_EQ(weekdayOfDay(saturdayStart, 2), 0);
    EXPECT_EQ(weekdayOfDay(saturdayStart, 8), 6);
    // Day 31 is 30 steps after a Saturday: (6 + 30) % 7 = 1, a Monday.
    EXPECT_EQ(weekdayOfDay(saturdayStart, 31), 1);
    // A day number below 1 gives the weekday of day 1.
    EXPECT_EQ(weekdayOfDay(saturdayStart, 0), 6);
    EXPECT_EQ(weekdayOfDay(saturdayStart, -5), 6);
}

TEST(Dates, CountWeekdayThroughFindsTheLastMonday) {
    MonthFacts mondayStart{2008, 9, 1, 30};
    MonthFacts mondayStart31{2007, 10, 1, 31};
    MonthFacts tuesdayStart31{2008, 7, 2, 31};
    EXPECT_EQ(countWeekdayThrough(mondayStart31, 1, 31), 5);
    // Mondays fall on 1, 8, 15, 22 and 29, so the day given is itself counted: 5 through the 29th,
    // 4 through the 28th.
    EXPECT_EQ(countWeekdayThrough(mondayStart31, 1, 29), 5);
    EXPECT_EQ(countWeekdayThrough(mondayStart31, 1, 28), 4);
    // The last Monday is the day whose Monday count equals the month's.
    auto lastMonday = [](const MonthFacts& f) {
        int total = countWeekdayThrough(f, 1, f.dayCount);
        // The count rises only on a Monday, so it first reaches the total on the last one. From a
        // Tuesday start the Mondays are 7, 14, 21 and 28, and the total of 4 is reached on the
        // 28th.
        for (int d = 1; d <= f.dayCount; ++d) {
            if (weekdayOfDay(f, d) == 1 && countWeekdayThrough(f, 1, d) == total) {
                return d;
            }
        }
        return 0;
    };
    EXPECT_EQ(lastMonday(mondayStart31), 29);
    EXPECT_EQ(lastMonday(tuesdayStart31), 28);
    EXPECT_EQ(lastMonday(mondayStart), 29);
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 4, 31), 5); // Thursdays 3,10,17,24,31
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 4, 2), 0);
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 4, 3), 1);
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 1, 0), 0);
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 1, -3), 0);
}

TEST(Dates, CountMatchesAWalkOverEveryStartAndLength) {
    for (int first = 0; first < 7; ++first) {
        MonthFacts f{2000, 1, first, 31};
        for (int w = 0; w < 7; ++w) {
            int walked = 0;
            int weekday = first;
            for (int d = 1; d <= 31; ++d) {
                if (weekday == w) {
                    ++walked;
                }
                // Compared after day d is counted and before the weekday moves on, so both sides
                // include day d.
                EXPECT_EQ(countWeekdayThrough(f, w, d), walked) << first << " " << w << " " << d;
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

namespace {
// At namespace scope so that the plain query functions below can reach it.
int askCount = 0;
int failingScreen() {
    ++askCount;
    return -1;
}
int screenAt192() {
    ++askCount;
    return 192;
}
} // namespace

TEST(Dates, ScreenResolutionIsAskedOnceAndRemembered) {
    DpiCache failed;
    askCount = 0;
    EXPECT_EQ(rememberedDpi(failed, failingScreen), -1);
    EXPECT_EQ(rememberedDpi(failed, screenAt192), -1); // the failure is remembered too
    EXPECT_EQ(askCount, 1);

    // A new cache is needed, as the first one keeps its -1 for good.
    DpiCache good;
    askCount = 0;
    EXPECT_EQ(rememberedDpi(good, screenAt192), 192);
    EXPECT_EQ(rememberedDpi(good, failingScreen), 192);
    EXPECT_EQ(askCount, 1);
}
