/*
 * Splits hdcountry between two separate sources: a value that selects a holiday file reaches the
 * default case and so has no rule holidays.
 */
#include "settings/holiday_choice.h"

#include "calendar/holidays.h"
#include "settings/settings.h"

bool usesHolidayFile(int32_t hdcountry) {
    return hdcountry >= HolidayCountryFile1 && hdcountry <= HolidayCountryFile3;
}

bool isRuleHoliday(int32_t hdcountry, const MonthFacts& month, int day) {
    switch (hdcountry) {
    case HolidayCountryJapan:
        return lookupJapanHoliday(month, day);
    case HolidayCountryUnitedStates:
        return lookupUsHoliday(month, day);
    default:
        return false;
    }
}
