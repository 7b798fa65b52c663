#include "calendar/dates.h"

#include <gtest/gtest.h>

TEST(Dates, MonthLengthsFollowTheGregorianLeapRule) {
    // 1900 and 2100 divide by 100 but not by 400, so their February has 28 days; 2000 and 2400
    // divide by 400 and keep 29.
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
    // The third field is the weekday of day 1, with 0 for Sunday. From 6, day 31 lies 30 steps on:
    // (6 + 30) % 7 = 1, a Monday.
    MonthFacts saturdayStart{2008, 3, 6, 31};
    EXPECT_EQ(weekdayOfDay(saturdayStart, 1), 6);
    EXPECT_EQ(weekdayOfDay(saturdayStart, 2), 0);
    EXPECT_EQ(weekdayOfDay(saturdayStart, 8), 6);
    EXPECT_EQ(weekdayOfDay(saturdayStart, 31), 1);
    // A day number below 1 gives the weekday of day 1.
    EXPECT_EQ(weekdayOfDay(saturdayStart, 0), 6);
    EXPECT_EQ(weekdayOfDay(saturdayStart, -5), 6);
}

TEST(Dates, CountWeekdayThroughFindsTheLastMonday) {
    MonthFacts mondayStart{2008, 9, 1, 30};
    MonthFacts mondayStart31{2007, 10, 1, 31};
    MonthFacts tuesdayStart31{2008, 7, 2, 31};
    // The Mondays are 1, 8, 15, 22 and 29, and the end day itself counts: five through the 29th,
    // four through the 28th.
    EXPECT_EQ(countWeekdayThrough(mondayStart31, 1, 31), 5);
    EXPECT_EQ(countWeekdayThrough(mondayStart31, 1, 29), 5);
    EXPECT_EQ(countWeekdayThrough(mondayStart31, 1, 28), 4);
    // The last Monday is the day whose Monday count equals the month's.
    auto lastMonday = [](const MonthFacts& f) {
        // With a Tuesday start the Mondays are 7, 14, 21 and 28, so the total is 4 and the count
        // first reaches it on the 28th.
        int total = countWeekdayThrough(f, 1, f.dayCount);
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
    // An end day below 1 covers no days, so the count is 0, whereas weekdayOfDay treats such a day
    // as day 1.
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 1, 0), 0);
    EXPECT_EQ(countWeekdayThrough(tuesdayStart31, 1, -3), 0);
}

TEST(Dates, CountMatchesAWalkOverEveryStartAndLength) {
    for (int first = 0; first < 7; ++first) {
        // Year and month stay fixed while the first weekday varies, so the count must follow the
        // weekday given here, not the real calendar.
        MonthFacts f{2000, 1, first, 31};
        for (int w = 0; w < 7; ++w) {
            int walked = 0;
            int weekday = first;
            for (int d = 1; d <= 31; ++d) {
                if (weekday == w) {
                    ++walked;
                }
                EXPECT_EQ(countWeekdayThrough(f, w, d), walked) << first << " " << w << " " << d;
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

namespace {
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
    // The second call passes a working screen, so asking again would show up as 192 and a count of
    // 2.
    EXPECT_EQ(rememberedDpi(failed, screenAt192), -1); // the failure is remembered too
    EXPECT_EQ(askCount, 1);

    DpiCache good;
    askCount = 0;
    EXPECT_EQ(rememberedDpi(good, screenAt192), 192);
    EXPECT_EQ(rememberedDpi(good, failingScreen), 192);
    EXPECT_EQ(askCount, 1);
}

TEST(Dates, DayNumbersCountEveryDayOfTheWalkAndReadBack) {
    // Walking day by day with daysInMonth from 0000-01-01 to 10000-12-31: each day's number is
    // one more than the day before's, and reads back as the same date.
    int64_t expected = dayNumberOf(0, 1, 1);
    for (int year = 0; year <= 10000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth(year, month); ++day) {
                const int64_t number = dayNumberOf(year, month, day);
                // ASSERT ends the test at the first mismatch; otherwise one slip could be reported
                // for millions of later days.
                ASSERT_EQ(number, expected) << year << "-" << month << "-" << day;
                const CalendarDate back = dateOfDayNumber(number);
                ASSERT_EQ(back.year, year);
                ASSERT_EQ(back.month, month);
                ASSERT_EQ(back.day, day);
                ++expected;
            }
        }
    }
    // The walk starts from the function's own first value, so a constant offset would pass it;
    // these fixed numbers pin 0001-01-01 to 0. Year 0 has 366 days and 400 years have 146097,
    // which gives the last entry.
    struct Anchor {
        int year, month, day;
        int64_t number;
    } anchors[] = {
        {1, 1, 1, 0},
        {0, 12, 31, -1},
        {1970, 1, 1, 719162},
        {2001, 1, 1, 730485},
        {0, 3, 1, -306},
        {0, 2, 29, -307}, // year 0 is a leap year
        {-400, 1, 1, -366 - 146097},
    };
    for (const Anchor& a : anchors) {
        EXPECT_EQ(dayNumberOf(a.year, a.month, a.day), a.number) << a.year;
    }
    // A day past a month's end counts on into the next month.
    EXPECT_EQ(dayNumberOf(2024, 2, 30), dayNumberOf(2024, 3, 1));
    // dayNumberOf accepts 30 February, so having a number doesn't make a date real; isCalendarDate
    // draws that line.
    EXPECT_TRUE(isCalendarDate(2024, 2, 29));
    for (const CalendarDate& bad :
         {CalendarDate{2023, 2, 29}, CalendarDate{2024, 2, 30}, CalendarDate{2024, 13, 1},
          CalendarDate{2024, 0, 1}, CalendarDate{2024, 4, 31}, CalendarDate{2024, 1, 0}}) {
        EXPECT_FALSE(isCalendarDate(bad.year, bad.month, bad.day)) << bad.month << "-" << bad.day;
    }
}
