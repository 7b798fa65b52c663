/*
 * Moves the first displayed month to today, back or forward. Each move turns the MonthView into a
 * MonthWalk, steps it and writes all five fields back, so the weekdays and day count always belong
 * to the stored month.
 */
#include "item/month_view.h"

#include <algorithm>

namespace {

void setView(MonthView& view, const MonthWalk& walk) {
    view.firstYear = walk.facts.year;
    view.firstMonth = walk.facts.month;
    view.firstWeekday = walk.facts.firstWeekday;
    view.lastWeekday = walk.lastWeekday;
    view.dayCount = walk.facts.dayCount;
}

} // namespace

int displayedMonthCount(int32_t nummondisp) {
    return std::clamp<int32_t>(nummondisp, 0, kMaxMonths);
}

// If the 5th is a Monday (1), day 1 gets 1 - 4 = -3, which wraps to 4, a Thursday.
void resetToToday(MonthView& view, const Settings& settings, const LocalDate& today) {
    // Day 1 lies day - 1 days before today; monthWalkStart wraps the weekday into 0-6.
    MonthWalk walk = monthWalkStart(today.year, today.month, today.weekday - (today.day - 1) % 7);
    if (displayedMonthCount(settings.nummondisp) == kMaxMonths && settings.startlastm) {
        walkMonthBack(walk);
    }
    setView(view, walk);
}

void showPreviousMonth(MonthView& view) {
    MonthWalk walk = monthViewCursor(view);
    walkMonthBack(walk);
    setView(view, walk);
}

void showNextMonth(MonthView& view) {
    MonthWalk walk = monthViewCursor(view);
    walkMonthForward(walk);
    setView(view, walk);
}

// Returns a copy, so painting can walk it through the later months without moving the view.
MonthWalk monthViewCursor(const MonthView& view) {
    MonthWalk walk;
    walk.facts.year = view.firstYear;
    walk.facts.month = view.firstMonth;
    walk.facts.firstWeekday = view.firstWeekday;
    walk.facts.dayCount = view.dayCount;
    walk.lastWeekday = view.lastWeekday;
    return walk;
}
