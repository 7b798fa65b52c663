#include "calendar/dates.h"

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

static int wrapWeekday(int64_t value) {
    int64_t r = value % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

int weekdayOfDay(const MonthFacts& month, int day) {
    if (day <= 1) {
        return month.firstWeekday;
    }
    return wrapWeekday(int64_t{month.firstWeekday} + day - 1);
}

int countWeekdayThrough(const MonthFacts& month, int weekday, int day) {
    if (day <= 0 || weekday < 0 || weekday > 6) {
        return 0;
    }
    // Days 1..day fall on weekdays firstWeekday, firstWeekday+1, ... (mod 7): full weeks give one
    // of each, and the rest of the walk covers the first (day mod 7) weekdays from firstWeekday.
    int count = day / 7;
    int rest = day % 7;
    int offset = wrapWeekday(int64_t{weekday} - month.firstWeekday);
    if (offset < rest) {
        ++count;
    }
    return count;
}

int rememberedDpi(DpiCache& cache, int (*ask)()) {
    if (!cache.known) {
        cache.value = ask();
        cache.known = true;
    }
    return cache.value;
}
