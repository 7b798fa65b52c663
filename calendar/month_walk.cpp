/*
 * Moves a month cursor in either direction by weekday arithmetic modulo 7. A step takes the
 * neighbour's year, month and first weekday from the cursor, and fillMonth then rewrites every
 * field, so day count and both weekdays stay consistent. walkToMonth repeats such steps from a
 * fixed anchor; for a month in 1-12, at most one of its two loops does any work.
 */
#include "calendar/month_walk.h"

namespace {

// January 2001 began on a Monday.
constexpr int kKnownYear = 2001;
constexpr int kKnownMonth = 1;
constexpr int kKnownFirstWeekday = 1;

int wrapWeekday(int64_t value) {
    // The remainder takes the sign of the dividend, so stepping back from Sunday gives -1 % 7 =
    // -1, which becomes 6, Saturday.
    int64_t r = value % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

void fillMonth(MonthWalk& walk, int year, int month, int firstWeekday) {
    walk.facts.year = year;
    walk.facts.month = month;
    walk.facts.dayCount = daysInMonth(year, month);
    walk.facts.firstWeekday = firstWeekday;
    walk.lastWeekday = wrapWeekday(int64_t{firstWeekday} + walk.facts.dayCount - 1);
}

} // namespace

MonthWalk monthWalkStart(int year, int month, int firstWeekday) {
    MonthWalk walk;
    fillMonth(walk, year, month, wrapWeekday(firstWeekday));
    return walk;
}

void walkMonthForward(MonthWalk& walk) {
    int year = walk.facts.year;
    int month = walk.facts.month + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    fillMonth(walk, year, month, wrapWeekday(int64_t{walk.lastWeekday} + 1));
}

void walkMonthBack(MonthWalk& walk) {
    int year = walk.facts.year;
    int month = walk.facts.month - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    int dayCount = daysInMonth(year, month);
    int lastWeekday = wrapWeekday(int64_t{walk.facts.firstWeekday} - 1);
    // From March 2001 (first weekday 4), February ends on 3 and has 28 days: 3 - 27 = -24, which
    // wraps to 4.
    fillMonth(walk, year, month, wrapWeekday(int64_t{lastWeekday} - (dayCount - 1)));
}

MonthWalk walkToMonth(int year, int month) {
    MonthWalk walk = monthWalkStart(kKnownYear, kKnownMonth, kKnownFirstWeekday);
    auto before = [](const MonthFacts& f, int y, int m) {
        return f.year < y || (f.year == y && f.month < m);
    };
    while (before(walk.facts, year, month)) {
        walkMonthForward(walk);
    }
    while (before(MonthFacts{year, month, 0, 0}, walk.facts.year, walk.facts.month)) {
        walkMonthBack(walk);
    }
    return walk;
}
