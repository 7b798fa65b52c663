#include "calendar/holidays.h"

#include <climits>
#include <span>

namespace {

constexpr int kMonday = 1;
constexpr int kTuesday = 2;
constexpr int kWednesday = 3;
constexpr int kThursday = 4;
constexpr int kFriday = 5;

constexpr int weekdayBit(int weekday) {
    return 1 << weekday;
}

enum class DayTest {
    Fixed,            // the rule's day of the month
    FixedOnWeekdays,  // the rule's day, when it falls on one of the rule's weekdays
    NthWeekday,       // the nth of the rule's weekday in the month
    LastMonday,       // the last Monday of the month
    InaugurationYear, // the rule's day, in a year that leaves 1 when divided by 4
    VernalEquinox,    // the vernal equinox day of the year (Japan)
    AutumnalEquinox,  // the autumnal equinox day of the year (Japan)
    MondayAfterNamed, // a Monday whose Sunday before it is a named Japanese holiday
};

struct HolidayRule {
    int month = 0; // 1-12, or 0 for every month
    DayTest test = DayTest::Fixed;
    int day = 0;
    int weekday = 0;
    int weekdays = 0;
    int nth = 0;
    int fromYear = INT_MIN;
    int toYear = INT_MAX;
    std::span<const int> years{}; // when not empty, only these years
    const char* name = nullptr;
};

// United States: every year alike; within a month the rows are tried in this order.
constexpr HolidayRule kUsHolidays[] = {
    {.month = 1, .test = DayTest::Fixed, .day = 1, .name = "New Year's Day"},
    {.month = 1,
     .test = DayTest::FixedOnWeekdays,
     .day = 2,
     .weekdays = weekdayBit(kMonday),
     .name = "New Year's Day (observed)"},
    {.month = 1,
     .test = DayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .name = "Birthday of Martin Luther King, Jr."},
    {.month = 1, .test = DayTest::InaugurationYear, .day = 20, .name = "Inauguration Day"},
    {.month = 2,
     .test = DayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .name = "Washington's Birthday"},
    {.month = 5, .test = DayTest::LastMonday, .name = "Memorial Day"},
    {.month = 7, .test = DayTest::Fixed, .day = 4, .name = "Independence Day"},
    {.month = 7,
     .test = DayTest::FixedOnWeekdays,
     .day = 3,
     .weekdays = weekdayBit(kFriday),
     .name = "Independence Day (observed)"},
    {.month = 7,
     .test = DayTest::FixedOnWeekdays,
     .day = 5,
     .weekdays = weekdayBit(kMonday),
     .name = "Independence Day (observed)"},
    {.month = 9, .test = DayTest::NthWeekday, .weekday = kMonday, .nth = 1, .name = "Labor Day"},
    {.month = 10,
     .test = DayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .name = "Columbus Day"},
    {.month = 11, .test = DayTest::Fixed, .day = 11, .name = "Veterans Day"},
    {.month = 11,
     .test = DayTest::FixedOnWeekdays,
     .day = 10,
     .weekdays = weekdayBit(kFriday),
     .name = "Veterans Day (observed)"},
    {.month = 11,
     .test = DayTest::FixedOnWeekdays,
     .day = 12,
     .weekdays = weekdayBit(kMonday),
     .name = "Veterans Day (observed)"},
    {.month = 11,
     .test = DayTest::NthWeekday,
     .weekday = kThursday,
     .nth = 4,
     .name = "Thanksgiving Day"},
    {.month = 12, .test = DayTest::Fixed, .day = 25, .name = "Christmas Day"},
    {.month = 12,
     .test = DayTest::FixedOnWeekdays,
     .day = 24,
     .weekdays = weekdayBit(kFriday),
     .name = "Christmas Day (observed)"},
    {.month = 12,
     .test = DayTest::FixedOnWeekdays,
     .day = 26,
     .weekdays = weekdayBit(kMonday),
     .name = "Christmas Day (observed)"},
    // Next year's New Year's Day falls on a Saturday.
    {.month = 12,
     .test = DayTest::FixedOnWeekdays,
     .day = 31,
     .weekdays = weekdayBit(kFriday),
     .name = "New Year's Day (observed)"},
};

// Japan knows no holidays after this year.
constexpr int kJapanLastYear = 2100;

// The national holidays between two holidays: these days and no others, never found by looking
// for a day between two holidays.
constexpr int kSeptember22NationalYears[] = {2009, 2015, 2026, 2037, 2043, 2054, 2071, 2099};
constexpr int kSeptember21NationalYears[] = {2032, 2049, 2060, 2077, 2088, 2100};

constexpr HolidayRule kJapanNationalHolidays[] = {
    {.month = 5, .test = DayTest::Fixed, .day = 4, .toYear = 2006, .name = "Citizens' Holiday"},
    {.month = 9,
     .test = DayTest::Fixed,
     .day = 22,
     .years = kSeptember22NationalYears,
     .name = "Citizens' Holiday"},
    {.month = 9,
     .test = DayTest::Fixed,
     .day = 21,
     .years = kSeptember21NationalYears,
     .name = "Citizens' Holiday"},
};

constexpr HolidayRule kJapanNamedHolidays[] = {
    {.month = 1, .test = DayTest::Fixed, .day = 1, .name = "New Year's Day"},
    {.month = 1,
     .test = DayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .name = "Coming of Age Day"},
    {.month = 2, .test = DayTest::Fixed, .day = 11, .name = "National Foundation Day"},
    {.month = 3, .test = DayTest::VernalEquinox, .name = "Vernal Equinox Day"},
    {.month = 4, .test = DayTest::Fixed, .day = 29, .toYear = 2006, .name = "Greenery Day"},
    {.month = 4, .test = DayTest::Fixed, .day = 29, .fromYear = 2007, .name = "Showa Day"},
    {.month = 5, .test = DayTest::Fixed, .day = 3, .name = "Constitution Memorial Day"},
    {.month = 5, .test = DayTest::Fixed, .day = 4, .fromYear = 2007, .name = "Greenery Day"},
    {.month = 5, .test = DayTest::Fixed, .day = 5, .name = "Children's Day"},
    {.month = 7, .test = DayTest::NthWeekday, .weekday = kMonday, .nth = 3, .name = "Marine Day"},
    {.month = 9,
     .test = DayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .name = "Respect for the Aged Day"},
    {.month = 9, .test = DayTest::AutumnalEquinox, .name = "Autumnal Equinox Day"},
    {.month = 10,
     .test = DayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .name = "Health and Sports Day"},
    {.month = 11, .test = DayTest::Fixed, .day = 3, .name = "Culture Day"},
    {.month = 11, .test = DayTest::Fixed, .day = 23, .name = "Labor Thanksgiving Day"},
    {.month = 12, .test = DayTest::Fixed, .day = 23, .name = "The Emperor's Birthday"},
};

constexpr HolidayRule kJapanSubstituteHolidays[] = {
    // Any month: no month has a named holiday on its last day, so a Monday the 1st never
    // follows one and the Sunday before is always a day of the same month.
    {.test = DayTest::MondayAfterNamed, .name = "Substitute Holiday"},
    // Constitution Memorial Day, Greenery Day or Children's Day fell on the Sunday before.
    {.month = 5,
     .test = DayTest::FixedOnWeekdays,
     .day = 6,
     .weekdays = weekdayBit(kMonday) | weekdayBit(kTuesday) | weekdayBit(kWednesday),
     .fromYear = 2007,
     .name = "Substitute Holiday"},
};

// Vernal equinox day in March, 2026 to 2100: the 20th except in these years.
constexpr int kVernalEquinox21Years[] = {2031, 2035, 2043, 2047, 2051};
constexpr int kVernalEquinox19Years[] = {2092, 2096, 2100};
// In 2027 and 2055 the vernal equinox falls on Sunday March 21 (Japan Standard Time, by the
// astronomical computation), so March 21 is the holiday and Monday March 22 its substitute.
constexpr int kVernalEquinoxSunday21Years[] = {2027, 2055};

// Autumnal equinox day in September, 2026 to 2100: the 22nd in these years, else the 23rd.
constexpr int kAutumnalEquinox22Years[] = {
    2028, 2032, 2036, 2040, 2044, 2045, 2048, 2049, 2053, 2056, 2060, 2061, 2064, 2065,
    2072, 2076, 2077, 2081, 2082, 2084, 2088, 2089, 2090, 2092, 2093, 2094, 2098, 2100};
// In 2057, 2068, 2073, 2078, 2085 and 2096 the autumnal equinox falls on September 22 (Japan
// Standard Time, by the astronomical computation); September 23 is an ordinary day then.
constexpr int kAutumnalEquinoxAstronomical22Years[] = {2057, 2068, 2073, 2078, 2085, 2096};

bool listed(std::span<const int> years, int year) {
    for (int y : years) {
        if (y == year) {
            return true;
        }
    }
    return false;
}

int vernalEquinoxDay(int year) {
    if (year <= 2025) {
        return isLeapYear(year) || isLeapYear(year - 1) ? 20 : 21;
    }
    if (listed(kVernalEquinox21Years, year) || listed(kVernalEquinoxSunday21Years, year)) {
        return 21;
    }
    if (listed(kVernalEquinox19Years, year)) {
        return 19;
    }
    return 20;
}

int autumnalEquinoxDay(int year) {
    if (year <= 2011) {
        return 23;
    }
    if (year <= 2025) {
        return isLeapYear(year) ? 22 : 23;
    }
    if (listed(kAutumnalEquinox22Years, year) ||
        listed(kAutumnalEquinoxAstronomical22Years, year)) {
        return 22;
    }
    return 23;
}

const char* firstMatch(std::span<const HolidayRule> rules, const MonthFacts& month, int day);

bool matches(const HolidayRule& rule, const MonthFacts& month, int day) {
    if (rule.month != 0 && rule.month != month.month) {
        return false;
    }
    if (month.year < rule.fromYear || month.year > rule.toYear) {
        return false;
    }
    if (!rule.years.empty() && !listed(rule.years, month.year)) {
        return false;
    }
    int weekday = weekdayOfDay(month, day);
    switch (rule.test) {
    case DayTest::Fixed:
        return day == rule.day;
    case DayTest::FixedOnWeekdays:
        return day == rule.day && (rule.weekdays & weekdayBit(weekday)) != 0;
    case DayTest::NthWeekday:
        return weekday == rule.weekday && countWeekdayThrough(month, rule.weekday, day) == rule.nth;
    case DayTest::LastMonday:
        return weekday == kMonday && countWeekdayThrough(month, kMonday, day) ==
                                         countWeekdayThrough(month, kMonday, month.dayCount);
    case DayTest::InaugurationYear:
        return day == rule.day && (month.year % 4 + 4) % 4 == 1;
    case DayTest::VernalEquinox:
        return day == vernalEquinoxDay(month.year);
    case DayTest::AutumnalEquinox:
        return day == autumnalEquinoxDay(month.year);
    case DayTest::MondayAfterNamed:
        // The day before a Monday is a Sunday.
        return weekday == kMonday && day > 1 &&
               firstMatch(kJapanNamedHolidays, month, day - 1) != nullptr;
    }
    return false;
}

const char* firstMatch(std::span<const HolidayRule> rules, const MonthFacts& month, int day) {
    for (const HolidayRule& rule : rules) {
        if (matches(rule, month, day)) {
            return rule.name;
        }
    }
    return nullptr;
}

bool isDayOfMonth(const MonthFacts& month, int day) {
    return month.month >= 1 && month.month <= 12 && day >= 1 && day <= month.dayCount;
}

} // namespace

const char* usHolidayName(const MonthFacts& month, int day) {
    if (!isDayOfMonth(month, day)) {
        return nullptr;
    }
    return firstMatch(kUsHolidays, month, day);
}

const char* japanHolidayName(const MonthFacts& month, int day) {
    if (!isDayOfMonth(month, day) || month.year > kJapanLastYear) {
        return nullptr;
    }
    if (const char* name = firstMatch(kJapanNationalHolidays, month, day)) {
        return name;
    }
    if (const char* name = firstMatch(kJapanNamedHolidays, month, day)) {
        return name;
    }
    return firstMatch(kJapanSubstituteHolidays, month, day);
}

bool lookupUsHoliday(const MonthFacts& month, int day) {
    return usHolidayName(month, day) != nullptr;
}

bool lookupJapanHoliday(const MonthFacts& month, int day) {
    return japanHolidayName(month, day) != nullptr;
}
