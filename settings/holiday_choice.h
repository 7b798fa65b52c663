// Which holidays the calendar shows: hdcountry picks the built-in United States or Japanese
// rules (1, 2), none (3), or the days of one of the three holiday files (4-6).
#pragma once

#include "calendar/dates.h"

#include <cstdint>

// hdcountry 4, 5 and 6 take the holidays of fete1.txt, fete2.txt and fete3.txt.
bool usesHolidayFile(int32_t hdcountry);

// Is day a holiday of the month under the built-in rules that hdcountry picks? Always no for a
// hdcountry that picks no rules.
bool isRuleHoliday(int32_t hdcountry, const MonthFacts& month, int day);
