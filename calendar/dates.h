// Date arithmetic of the calendar: proleptic Gregorian, full years, months 1-12, weekdays
// 0 = Sunday to 6 = Saturday.
#pragma once

#include <cstdint>

// The month that a date operation or a holiday lookup examines. firstWeekday is derived by the
// month view from its neighbouring month, never recomputed from the date here.
struct MonthFacts {
    int32_t year = 0;
    int32_t month = 0;
    int32_t firstWeekday = 0;
    int32_t dayCount = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
int weekdayOfDay(const MonthFacts& month, int day);
int countWeekdayThrough(const MonthFacts& month, int weekday, int day);

// A day of the proleptic Gregorian calendar as one number: 0 is 0001-01-01, each day after it
// one more, the days before it negative; any year of int range, months 1-12, days 1-31 (a day
// past the month's end counts on into the next month). Spans of days are differences of them.
int64_t dayNumberOf(int year, int month, int day);

struct CalendarDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// The date of a day number, the inverse of dayNumberOf.
CalendarDate dateOfDayNumber(int64_t dayNumber);

// Whether month and day name a day of the year (months 1-12, days within the month).
bool isCalendarDate(int year, int month, int day);

// The screen's logical pixels per inch, asked of the platform once and then remembered for as
// long as the library stays loaded; -1 (also remembered) when the screen cannot be asked.
struct DpiCache {
    bool known = false;
    int value = 0;
};
int rememberedDpi(DpiCache& cache, int (*ask)());
