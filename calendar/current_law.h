// The holidays of Japan and the United States as the law has them in each year, for the holiday
// files that the item ships: Japan 2000 to 2099, the United States 2000 to 2100. The built-in
// rules of holidays.h keep the holidays as they were in 2007; these tables sit beside them and
// are read by the command-line tool that writes the holiday files.
#pragma once

#include "calendar/dates.h"

enum class LawCountry { Japan, UnitedStates };

// The years whose holidays a country's table knows, both included.
struct LawYears {
    int first = 0;
    int last = 0;
};
LawYears currentLawYears(LawCountry country);

// The most holidays that fall on one day (in the United States, the Birthday of Martin Luther
// King, Jr. and Inauguration Day share a Monday now and then).
constexpr int kMaxHolidaysOfADay = 2;

// The holidays of one day: their English names, in the order of the country's table.
struct DayHolidays {
    int count = 0;
    const char* names[kMaxHolidaysOfADay] = {};
};

// The holidays of day (1..dayCount) of the month under the law in force in its year; none for a
// day outside the country's years or outside the month.
DayHolidays currentLawHolidays(LawCountry country, const MonthFacts& month, int day);
