// Walking a month cursor from month to month. Every weekday comes from the neighbouring month,
// never from the date itself: the first weekday of a month follows the last weekday of the month
// before it, and going back, the last weekday of a month precedes the first weekday of the month
// after it.
#pragma once

#include "calendar/dates.h"

#include <cstdint>

// A month being walked over: its facts and, kept beside them, the weekday of its last day.
struct MonthWalk {
    MonthFacts facts;
    int32_t lastWeekday = 0;
};

// The month with the given first weekday (0-6), its day count and last weekday filled in.
MonthWalk monthWalkStart(int year, int month, int firstWeekday);

// The following month: day 1 falls on the weekday after the last day of this month.
void walkMonthForward(MonthWalk& walk);

// The preceding month: its last day falls on the weekday before day 1 of this month.
void walkMonthBack(MonthWalk& walk);

// The given month, reached by walking month by month from January 2001, whose first day was a
// Monday. Costs one step per month between the two.
MonthWalk walkToMonth(int year, int month);
