// The two built-in holiday sets, United States and Japan. Both answer for one day of the month
// being drawn, from that month's facts alone, and keep no state.
#pragma once

#include "calendar/dates.h"

// Is day (1..dayCount) of the month a holiday under the United States rules? No year limits.
bool lookupUsHoliday(const MonthFacts& month, int day);

// Is day (1..dayCount) of the month a holiday under the Japanese rules? Never after 2100.
bool lookupJapanHoliday(const MonthFacts& month, int day);

// The English name of the rule that makes the day a holiday ("New Year's Day", "Substitute
// Holiday", "Christmas Day (observed)", ...), the first rule that matches; nullptr for an ordinary
// day. The item shows no holiday names: they identify the rules, for the command-line tool.
const char* usHolidayName(const MonthFacts& month, int day);
const char* japanHolidayName(const MonthFacts& month, int day);
