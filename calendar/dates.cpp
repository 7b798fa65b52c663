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

// Counted in eras of 400 years (146097 days), which repeat exactly, from 0000-03-01, so that a
// leap day is the last day of its counting year.
constexpr int64_t kDaysPerEra = 146097;
constexpr int64_t kDayNumberOfMarchFirstYearZero = -306; // 0000-03-01 is 306 days before day 0

static int64_t floorDivide(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

int64_t dayNumberOf(int year, int month, int day) {
    const int64_t y = int64_t{year} - (month <= 2 ? 1 : 0);
    const int64_t era = floorDivide(y, 400);
    const int64_t yearOfEra = y - era * 400;                        // 0-399
    const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9; // March is 0
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra + kDayNumberOfMarchFirstYearZero;
}

CalendarDate dateOfDayNumber(int64_t dayNumber) {
    const int64_t z = dayNumber - kDayNumberOfMarchFirstYearZero;
    const int64_t era = floorDivide(z, kDaysPerEra);
    const int64_t dayOfEra = z - era * kDaysPerEra; // 0-146096
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int32_t>(year), static_cast<int32_t>(month),
            static_cast<int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1)};
}

bool isCalendarDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int rememberedDpi(DpiCache& cache, int (*ask)()) {
    if (!cache.known) {
        cache.value = ask();
        cache.known = true;
    }
    return cache.value;
}
