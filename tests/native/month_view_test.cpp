/*
 * Checks which month the item's view starts at and how the view moves. Expected weekdays come from
 * weekdayByFormula, while the view carries its weekdays along from one it already knows, so both
 * sides reach the answer by different routes. Weekdays run from 0 for Sunday to 6 for Saturday.
 * Tables feed resetToToday and the one-month steps, a walk of 600 months looks for drift, and the
 * last test runs item creation on the in-memory registry, which it empties before and after.
 */
#include "item/lifecycle.h"
#include "item/month_view.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"

#include "test_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LocalDate dateOf(int year, int month, int day) {
    return {year, month, day, weekdayByFormula(year, month, day)};
}

struct ViewFacts {
    int year, month, firstWeekday, lastWeekday, dayCount;
};

void expectView(const MonthView& view, const ViewFacts& expected) {
    EXPECT_EQ(view.firstYear, expected.year);
    EXPECT_EQ(view.firstMonth, expected.month);
    EXPECT_EQ(view.firstWeekday, expected.firstWeekday);
    EXPECT_EQ(view.lastWeekday, expected.lastWeekday);
    EXPECT_EQ(view.dayCount, expected.dayCount);
}

// The view of a month as the formula sees it.
ViewFacts factsOf(int year, int month, int dayCount) {
    return {year, month, weekdayByFormula(year, month, 1), weekdayByFormula(year, month, dayCount),
            dayCount};
}

struct ResetCase {
    const char* name;
    LocalDate today;
    int months;
    bool startlastm;
    ViewFacts expected;
};

const ResetCase kResetCases[] = {
    // 1 March 2008 was a Saturday; the 31st a Monday.
    {"Saturday 15 March 2008", {2008, 3, 15, 6}, 1, false, {2008, 3, 6, 1, 31}},
    {"three months start last month", {2009, 1, 10, 6}, 3, true, {2008, 12, 1, 3, 31}},
    {"three months without startlastm", {2009, 1, 10, 6}, 3, false, {2009, 1, 4, 6, 31}},
    {"startlastm with two months", {2009, 1, 10, 6}, 2, true, {2009, 1, 4, 6, 31}},
    {"startlastm with one month", {2009, 1, 10, 6}, 1, true, {2009, 1, 4, 6, 31}},
    {"last month across a leap February", {2008, 3, 1, 6}, 3, true, {2008, 2, 5, 5, 29}},
    {"last day of a month", {2008, 12, 31, 3}, 1, false, {2008, 12, 1, 3, 31}},
};

// In the first row day 15 is weekday 6, so day 1, fourteen days earlier, is 6 too, and day 31 is
// (6 + 30) mod 7 = 1. The rows with one and two months stay in January although startlastm is on:
// it counts with three months.
TEST(MonthView, ResetToTodayTakesTheWeekdaysFromTodaysWeekday) {
    for (const ResetCase& c : kResetCases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.nummondisp = c.months;
        settings.startlastm = c.startlastm;
        MonthView view;
        resetToToday(view, settings, c.today);
        expectView(view, c.expected);
    }
}

TEST(MonthView, EveryDayOfAMonthGivesTheSameFirstMonth) {
    Settings settings;
    settings.nummondisp = 3;
    for (bool startlastm : {false, true}) {
        settings.startlastm = startlastm;
        // Day 31 matters here: February 2012 has 29 days, so the step back must work on the month
        // and not on the day number.
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(day);
            MonthView view;
            resetToToday(view, settings, dateOf(2012, 3, day));
            expectView(view, startlastm ? factsOf(2012, 2, 29) : factsOf(2012, 3, 31));
        }
    }
}

// The weekday of day 1 follows from what the clock says today; a date alone is not consulted.
TEST(MonthView, AClockWithAnotherWeekdayShiftsTheWholeView) {
    Settings settings;
    settings.nummondisp = 1;
    MonthView view;
    // Fourteen days before the claimed Sunday is again 0, and the last day is (0 + 30) mod 7 = 2.
    // The real calendar would give 6 and 1.
    resetToToday(view, settings, {2008, 3, 15, 0}); // the clock claims a Sunday
    expectView(view, {2008, 3, 0, 2, 31});
}

struct StepCase {
    const char* name;
    ViewFacts from;
    bool forward;
    ViewFacts expected;
};

// Going forward, a month starts on the weekday after the old last one: December 2008 ends on 3, so
// January starts on 4 and ends on (4 + 30) mod 7 = 6. Going back, it ends on the weekday before
// the old first one.
const StepCase kStepCases[] = {
    {"December 2008 forward", {2008, 12, 1, 3, 31}, true, {2009, 1, 4, 6, 31}},
    {"January 2009 back", {2009, 1, 4, 6, 31}, false, {2008, 12, 1, 3, 31}},
    {"into a leap February", {2008, 1, 2, 4, 31}, true, {2008, 2, 5, 5, 29}},
    {"into a common February", {2009, 1, 4, 6, 31}, true, {2009, 2, 0, 6, 28}},
    {"February 1900 is common", {1900, 1, 1, 3, 31}, true, {1900, 2, 4, 3, 28}},
    {"February 2000 is leap", {2000, 1, 6, 1, 31}, true, {2000, 2, 2, 2, 29}},
    {"back from March into a leap February", {2000, 3, 3, 5, 31}, false, {2000, 2, 2, 2, 29}},
    {"back from March 1900", {1900, 3, 4, 6, 31}, false, {1900, 2, 4, 3, 28}},
};

TEST(MonthView, OneMonthStepsCrossYearEndsAndFebruaryLengths) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        MonthView view{c.from.year, c.from.month, c.from.firstWeekday, c.from.lastWeekday,
                       c.from.dayCount};
        if (c.forward) {
            showNextMonth(view);
        } else {
            showPreviousMonth(view);
        }
        expectView(view, c.expected);
    }
}

// Fifty years forward and back again: every month agrees with the formula, and the walk returns
// to where it started.
TEST(MonthView, ALongWalkKeepsEveryWeekdayRight) {
    Settings settings;
    settings.nummondisp = 1;
    MonthView view;
    resetToToday(view, settings, dateOf(1999, 11, 20));
    const MonthView start = view;
    // Counted apart from the view, so that the expected facts do not depend on the steps under
    // test. 600 steps lead from November 1999 to November 2049.
    int year = 1999, month = 11;
    for (int step = 0; step < 600; ++step) {
        showNextMonth(view);
        if (++month > 12) {
            month = 1;
            ++year;
        }
        ASSERT_NO_FATAL_FAILURE(expectView(view, factsOf(year, month, daysInMonth(year, month))));
    }
    for (int step = 0; step < 600; ++step) {
        showPreviousMonth(view);
    }
    expectView(view, {start.firstYear, start.firstMonth, start.firstWeekday, start.lastWeekday,
                      start.dayCount});
}

TEST(MonthView, TheTodayDotReturnsAfterNavigating) {
    Settings settings;
    settings.nummondisp = 3;
    settings.startlastm = true;
    MonthView view;
    const LocalDate today = dateOf(2008, 5, 6);
    resetToToday(view, settings, today);
    // Three months with startlastm start at April; seven steps lead to November. The reset must
    // depend on today alone and not on where the view stood.
    for (int i = 0; i < 7; ++i) {
        showNextMonth(view);
    }
    resetToToday(view, settings, today);
    expectView(view, factsOf(2008, 4, 30));
}

TEST(MonthView, PaintingWalksACopyOfTheView) {
    MonthView view{2008, 12, 1, 3, 31};
    MonthWalk cursor = monthViewCursor(view);
    // The cursor enters January 2009 on weekday 3 + 1 = 4. If painting moved the view itself, the
    // shown months would shift with each repaint.
    walkMonthForward(cursor);
    EXPECT_EQ(cursor.facts.year, 2009);
    EXPECT_EQ(cursor.facts.firstWeekday, 4);
    expectView(view, {2008, 12, 1, 3, 31});
}

void storeText(const char16_t* name, std::u16string_view text) {
    RegKey key;
    ASSERT_EQ(regCreateKey(kItemKeyPath, key), RegStatus::Ok);
    std::vector<uint8_t> bytes;
    // Text is stored as 16-bit units, low byte first, and without a terminator.
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    regSetValue(key, name, kRegSz, bytes.data(), static_cast<uint32_t>(bytes.size()));
    regCloseKey(key);
}

// Creation sets the view after the settings are loaded, so a stored startlastm counts.
TEST(MonthView, ItemCreationStartsAtTodayWithTheStoredSettings) {
    memoryRegistryReset();
    storeText(u"nummondisp", u"3");
    // The text "10" must load as switched on, or the view would start in January 2009 instead of
    // December 2008.
    storeText(u"startlastm", u"10");
    ItemState item;
    Settings settings;
    runItemCreation(item, settings, 480, 640, dateOf(2009, 1, 10));
    expectView(item.view, {2008, 12, 1, 3, 31});

    memoryRegistryReset();
    ItemState fresh;
    Settings defaults;
    runItemCreation(fresh, defaults, 240, 320, dateOf(2009, 1, 10));
    expectView(fresh.view, {2009, 1, 4, 6, 31});
    memoryRegistryReset();
}

} // namespace
