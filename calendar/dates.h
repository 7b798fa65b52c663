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

// The screen's logical pixels per inch, asked of the platform once and then remembered for as
// long as the library stays loaded; -1 (also remembered) when the screen cannot be asked.
struct DpiCache {
    bool known = false;
    int value = 0;
};
int rememberedDpi(DpiCache& cache, int (*ask)());
