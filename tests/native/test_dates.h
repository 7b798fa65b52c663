// Dates for the tests, by a closed formula that shares nothing with the item's month walk.
#pragma once

// Weekday (0 = Sunday) of a proleptic Gregorian date.
inline int weekdayByFormula(int year, int month, int day) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) {
        --year;
    }
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}
