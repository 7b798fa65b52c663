#include "calendar/current_law.h"

#include "calendar/month_walk.h"

#include <climits>
#include <span>

namespace {

constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr int kThursday = 4;
constexpr int kFriday = 5;

enum class LawDayTest {
    Fixed,           // the rule's day of the month
    NthWeekday,      // the nth of the rule's weekday in the month
    LastWeekday,     // the last of the rule's weekday in the month
    VernalEquinox,   // the vernal equinox day of the year, by the day-count formula
    AutumnalEquinox, // the autumnal equinox day of the year, by the day-count formula
    Inauguration,    // January 20 after a presidential election, January 21 when the 20th is a
                     // Sunday
};

struct LawRule {
    int month = 0; // 1-12
    LawDayTest test = LawDayTest::Fixed;
    int day = 0;
    int weekday = 0;
    int nth = 0;
    int fromYear = INT_MIN; // the first and last year in which the rule holds
    int toYear = INT_MAX;
    const char* name = nullptr;
    // United States: the name of the Friday before a Saturday holiday and of the Monday after a
    // Sunday one; none for a holiday that has no such day.
    const char* observedName = nullptr;
};

// A holiday file takes a word whose first character other than "0" is a digit from 1 to 9 as a
// date, and a word that starts with "format" (in any case) as a format word: no word of a
// holiday's name may be either.
constexpr bool isDateOrFormatWord(const char* word, const char* end) {
    while (word != end && *word == '0') {
        ++word;
    }
    if (word == end) {
        return false;
    }
    if (*word >= '1' && *word <= '9') {
        return true;
    }
    const char* format = "format";
    for (; *format != '\0'; ++format, ++word) {
        if (word == end || (*word | 0x20) != *format) {
            return false;
        }
    }
    return true;
}

constexpr bool isFileSafeName(const char* name) {
    if (name == nullptr) {
        return true;
    }
    const char* p = name;
    while (*p != '\0') {
        while (*p == ' ') {
            ++p;
        }
        const char* start = p;
        while (*p != '\0' && *p != ' ') {
            if (static_cast<unsigned char>(*p) > 0x7E || *p < ' ') {
                return false; // plain ASCII reads the same in every encoding of the runtime
            }
            ++p;
        }
        if (isDateOrFormatWord(start, p)) {
            return false;
        }
    }
    return true;
}

template <size_t N> constexpr bool allNamesFileSafe(const LawRule (&rules)[N]) {
    for (const LawRule& rule : rules) {
        if (rule.name == nullptr || !isFileSafeName(rule.name) ||
            !isFileSafeName(rule.observedName)) {
            return false;
        }
    }
    return true;
}

// Japan: the named holidays of the law in force in each year, 2000 to 2099.
constexpr LawYears kJapanYears = {2000, 2099};

constexpr LawRule kJapanNamedHolidays[] = {
    {.month = 1, .test = LawDayTest::Fixed, .day = 1, .name = "New Year's Day"},
    {.month = 1,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .name = "Coming of Age Day"},
    {.month = 2, .test = LawDayTest::Fixed, .day = 11, .name = "National Foundation Day"},
    {.month = 12,
     .test = LawDayTest::Fixed,
     .day = 23,
     .fromYear = 1989,
     .toYear = 2018,
     .name = "The Emperor's Birthday"},
    {.month = 2,
     .test = LawDayTest::Fixed,
     .day = 23,
     .fromYear = 2020,
     .name = "The Emperor's Birthday"},
    {.month = 3, .test = LawDayTest::VernalEquinox, .name = "Vernal Equinox Day"},
    {.month = 9, .test = LawDayTest::AutumnalEquinox, .name = "Autumnal Equinox Day"},
    {.month = 4, .test = LawDayTest::Fixed, .day = 29, .toYear = 2006, .name = "Greenery Day"},
    {.month = 4, .test = LawDayTest::Fixed, .day = 29, .fromYear = 2007, .name = "Showa Day"},
    {.month = 5, .test = LawDayTest::Fixed, .day = 4, .fromYear = 2007, .name = "Greenery Day"},
    {.month = 5, .test = LawDayTest::Fixed, .day = 3, .name = "Constitution Memorial Day"},
    {.month = 5, .test = LawDayTest::Fixed, .day = 5, .name = "Children's Day"},
    {.month = 7, .test = LawDayTest::Fixed, .day = 20, .toYear = 2002, .name = "Marine Day"},
    {.month = 7,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .fromYear = 2003,
     .toYear = 2019,
     .name = "Marine Day"},
    {.month = 7,
     .test = LawDayTest::Fixed,
     .day = 23,
     .fromYear = 2020,
     .toYear = 2020,
     .name = "Marine Day"},
    {.month = 7,
     .test = LawDayTest::Fixed,
     .day = 22,
     .fromYear = 2021,
     .toYear = 2021,
     .name = "Marine Day"},
    {.month = 7,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .fromYear = 2022,
     .name = "Marine Day"},
    {.month = 8,
     .test = LawDayTest::Fixed,
     .day = 11,
     .fromYear = 2016,
     .toYear = 2019,
     .name = "Mountain Day"},
    {.month = 8,
     .test = LawDayTest::Fixed,
     .day = 10,
     .fromYear = 2020,
     .toYear = 2020,
     .name = "Mountain Day"},
    {.month = 8,
     .test = LawDayTest::Fixed,
     .day = 8,
     .fromYear = 2021,
     .toYear = 2021,
     .name = "Mountain Day"},
    {.month = 8, .test = LawDayTest::Fixed, .day = 11, .fromYear = 2022, .name = "Mountain Day"},
    {.month = 9,
     .test = LawDayTest::Fixed,
     .day = 15,
     .toYear = 2002,
     .name = "Respect for the Aged Day"},
    {.month = 9,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .fromYear = 2003,
     .name = "Respect for the Aged Day"},
    {.month = 10,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .toYear = 2019,
     .name = "Health and Sports Day"},
    {.month = 7,
     .test = LawDayTest::Fixed,
     .day = 24,
     .fromYear = 2020,
     .toYear = 2020,
     .name = "Sports Day"},
    {.month = 7,
     .test = LawDayTest::Fixed,
     .day = 23,
     .fromYear = 2021,
     .toYear = 2021,
     .name = "Sports Day"},
    {.month = 10,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .fromYear = 2022,
     .name = "Sports Day"},
    {.month = 11, .test = LawDayTest::Fixed, .day = 3, .name = "Culture Day"},
    {.month = 11, .test = LawDayTest::Fixed, .day = 23, .name = "Labor Thanksgiving Day"},
    {.month = 5,
     .test = LawDayTest::Fixed,
     .day = 1,
     .fromYear = 2019,
     .toYear = 2019,
     .name = "The Enthronement"},
    {.month = 10,
     .test = LawDayTest::Fixed,
     .day = 22,
     .fromYear = 2019,
     .toYear = 2019,
     .name = "The Enthronement Ceremony"},
};
static_assert(allNamesFileSafe(kJapanNamedHolidays));

// The day after a Sunday holiday: up to 2006 the Monday when it is no holiday itself, from 2007
// the first day after it that is no holiday.
constexpr const char* kSubstituteHoliday = "Substitute Holiday";
constexpr int kLastMondayOnlySubstituteYear = 2006;
// A day between two holidays that is no holiday itself and no Sunday.
constexpr const char* kCitizensHoliday = "Citizens' Holiday";
static_assert(isFileSafeName(kSubstituteHoliday) && isFileSafeName(kCitizensHoliday));

// United States: the federal holidays, 2000 to 2100.
constexpr LawYears kUsYears = {2000, 2100};

constexpr LawRule kUsFederalHolidays[] = {
    {.month = 1,
     .test = LawDayTest::Fixed,
     .day = 1,
     .name = "New Year's Day",
     .observedName = "New Year's Day (observed)"},
    {.month = 1,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .name = "Birthday of Martin Luther King, Jr."},
    {.month = 1, .test = LawDayTest::Inauguration, .name = "Inauguration Day"},
    {.month = 2,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 3,
     .name = "Washington's Birthday"},
    {.month = 5, .test = LawDayTest::LastWeekday, .weekday = kMonday, .name = "Memorial Day"},
    {.month = 6,
     .test = LawDayTest::Fixed,
     .day = 19,
     .fromYear = 2021,
     .name = "Juneteenth National Independence Day",
     .observedName = "Juneteenth National Independence Day (observed)"},
    {.month = 7,
     .test = LawDayTest::Fixed,
     .day = 4,
     .name = "Independence Day",
     .observedName = "Independence Day (observed)"},
    {.month = 9, .test = LawDayTest::NthWeekday, .weekday = kMonday, .nth = 1, .name = "Labor Day"},
    {.month = 10,
     .test = LawDayTest::NthWeekday,
     .weekday = kMonday,
     .nth = 2,
     .name = "Columbus Day"},
    {.month = 11,
     .test = LawDayTest::Fixed,
     .day = 11,
     .name = "Veterans Day",
     .observedName = "Veterans Day (observed)"},
    {.month = 11,
     .test = LawDayTest::NthWeekday,
     .weekday = kThursday,
     .nth = 4,
     .name = "Thanksgiving Day"},
    {.month = 12,
     .test = LawDayTest::Fixed,
     .day = 25,
     .name = "Christmas Day",
     .observedName = "Christmas Day (observed)"},
};
static_assert(allNamesFileSafe(kUsFederalHolidays));

// A day and the facts of its month; the neighbouring days take their weekdays from it.
struct LawDay {
    MonthFacts month;
    int day = 0;
};

int weekdayOf(const LawDay& d) {
    return weekdayOfDay(d.month, d.day);
}

LawDay dayAfter(const LawDay& d) {
    if (d.day < d.month.dayCount) {
        return {d.month, d.day + 1};
    }
    MonthWalk walk = monthWalkStart(d.month.year, d.month.month, d.month.firstWeekday);
    walkMonthForward(walk);
    return {walk.facts, 1};
}

LawDay dayBefore(const LawDay& d) {
    if (d.day > 1) {
        return {d.month, d.day - 1};
    }
    MonthWalk walk = monthWalkStart(d.month.year, d.month.month, d.month.firstWeekday);
    walkMonthBack(walk);
    return {walk.facts, walk.facts.dayCount};
}

// The equinox days of Japan for 1980 to 2099: the day of the month given by
// floor(base + 0.242194 (y - 1980)) - floor((y - 1980) / 4), counted in millionths of a day.
constexpr int64_t kVernalEquinoxBase = 20'843'100;   // 20.8431
constexpr int64_t kAutumnalEquinoxBase = 23'248'800; // 23.2488
constexpr int64_t kDayDriftPerYear = 242'194;        // 0.242194
constexpr int64_t kMillionths = 1'000'000;
constexpr int kEquinoxFormulaFirstYear = 1980;
static_assert(kJapanYears.first >= kEquinoxFormulaFirstYear && kJapanYears.last <= 2099);

int equinoxDay(int64_t base, int year) {
    const int64_t years = year - kEquinoxFormulaFirstYear;
    return static_cast<int>((base + kDayDriftPerYear * years) / kMillionths - years / 4);
}

bool matches(const LawRule& rule, const LawDay& d) {
    const MonthFacts& month = d.month;
    if (rule.month != month.month || month.year < rule.fromYear || month.year > rule.toYear) {
        return false;
    }
    const int weekday = weekdayOf(d);
    switch (rule.test) {
    case LawDayTest::Fixed:
        return d.day == rule.day;
    case LawDayTest::NthWeekday:
        return weekday == rule.weekday &&
               countWeekdayThrough(month, rule.weekday, d.day) == rule.nth;
    case LawDayTest::LastWeekday:
        return weekday == rule.weekday &&
               countWeekdayThrough(month, rule.weekday, d.day) ==
                   countWeekdayThrough(month, rule.weekday, month.dayCount);
    case LawDayTest::VernalEquinox:
        return d.day == equinoxDay(kVernalEquinoxBase, month.year);
    case LawDayTest::AutumnalEquinox:
        return d.day == equinoxDay(kAutumnalEquinoxBase, month.year);
    case LawDayTest::Inauguration:
        if (month.year % 4 != 1) {
            return false;
        }
        return (d.day == 20 && weekday != kSunday) || (d.day == 21 && weekday == kMonday);
    }
    return false;
}

// Adds a name; a day that already holds as many as it can keeps those.
void addName(DayHolidays& holidays, const char* name) {
    if (holidays.count < kMaxHolidaysOfADay) {
        holidays.names[holidays.count++] = name;
    }
}

DayHolidays namedHolidays(std::span<const LawRule> rules, const LawDay& d) {
    DayHolidays found;
    for (const LawRule& rule : rules) {
        if (matches(rule, d)) {
            addName(found, rule.name);
        }
    }
    return found;
}

bool isJapanNamedHoliday(const LawDay& d) {
    return namedHolidays(kJapanNamedHolidays, d).count > 0;
}

bool isJapanSubstituteHoliday(const LawDay& d) {
    if (d.month.year <= kLastMondayOnlySubstituteYear) {
        return weekdayOf(d) == kMonday && isJapanNamedHoliday(dayBefore(d));
    }
    // Back over the holidays just before the day, to a Sunday among them.
    for (LawDay before = dayBefore(d); isJapanNamedHoliday(before); before = dayBefore(before)) {
        if (weekdayOf(before) == kSunday) {
            return true;
        }
    }
    return false;
}

bool isJapanCitizensHoliday(const LawDay& d) {
    return weekdayOf(d) != kSunday && isJapanNamedHoliday(dayBefore(d)) &&
           isJapanNamedHoliday(dayAfter(d));
}

DayHolidays japanHolidays(const LawDay& d) {
    DayHolidays found = namedHolidays(kJapanNamedHolidays, d);
    if (found.count > 0) {
        return found;
    }
    if (isJapanSubstituteHoliday(d)) {
        addName(found, kSubstituteHoliday);
    } else if (isJapanCitizensHoliday(d)) {
        addName(found, kCitizensHoliday);
    }
    return found;
}

DayHolidays usHolidays(const LawDay& d) {
    DayHolidays found = namedHolidays(kUsFederalHolidays, d);
    const int weekday = weekdayOf(d);
    if (weekday != kFriday && weekday != kMonday) {
        return found;
    }
    // A Saturday holiday is also kept on the Friday before it, a Sunday one on the Monday after.
    const LawDay holiday = weekday == kFriday ? dayAfter(d) : dayBefore(d);
    for (const LawRule& rule : kUsFederalHolidays) {
        if (rule.observedName != nullptr && matches(rule, holiday)) {
            addName(found, rule.observedName);
        }
    }
    return found;
}

} // namespace

LawYears currentLawYears(LawCountry country) {
    return country == LawCountry::Japan ? kJapanYears : kUsYears;
}

DayHolidays currentLawHolidays(LawCountry country, const MonthFacts& month, int day) {
    const LawYears years = currentLawYears(country);
    if (month.year < years.first || month.year > years.last || month.month < 1 ||
        month.month > 12 || day < 1 || day > month.dayCount) {
        return {};
    }
    const LawDay d{month, day};
    return country == LawCountry::Japan ? japanHolidays(d) : usHolidays(d);
}
