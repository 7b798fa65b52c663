/*
 * Exercises the United States and Japanese holiday lookups and the month-to-month walk against
 * literal dates and against calendar helpers that compute each month independently. A date reaches
 * a lookup as MonthFacts plus a day number, and two thin wrappers pick the country so that one
 * loop can serve both. The holiday lookup comes as a yes/no answer and as a name, and the tests
 * hold the two together: a day is a holiday exactly when it has a name. Weekdays count from Sunday
 * as 0 to Saturday as 6, so the bare 1 in several conditions means Monday. Full-year lists catch
 * extra holidays as well as missing ones, while the case table pins down single awkward dates.
 */
#include "calendar/holidays.h"
#include "calendar/month_walk.h"

#include "test_dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds the facts from the formula helpers rather than from MonthWalk, so a fault in the walk
// cannot disturb the holiday tests. For December 2008 it gives first weekday 1 and 31 days.
MonthFacts factsOf(int year, int month) {
    return MonthFacts{year, month, weekdayByFormula(year, month, 1), daysInMonth(year, month)};
}

// The wrappers below test for Us and treat anything else as Japan, so a third country needs a
// change in both of them.
enum class Country { Us, Japan };

// A null result means an ordinary day; callers must check for it before comparing or copying the
// text.
const char* nameOf(Country country, const MonthFacts& facts, int day) {
    return country == Country::Us ? usHolidayName(facts, day) : japanHolidayName(facts, day);
}

bool lookup(Country country, const MonthFacts& facts, int day) {
    return country == Country::Us ? lookupUsHoliday(facts, day) : lookupJapanHoliday(facts, day);
}

struct Holiday {
    int month;
    int day;
    std::string name;
    // Lets EXPECT_EQ compare whole vectors. Month, day and name must all match, and so must the
    // order, which is why expected lists are written in calendar order.
    bool operator==(const Holiday&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Holiday. A failed list comparison then shows entries such as "5-6 Substitute Holiday" instead of
// raw bytes.
void PrintTo(const Holiday& h, std::ostream* os) {
    *os << h.month << "-" << h.day << " " << h.name;
}

// Every holiday of the year as the yes/no lookup finds it, named by the name lookup.
std::vector<Holiday> holidaysOfYear(Country country, int year) {
    std::vector<Holiday> found;
    for (int month = 1; month <= 12; ++month) {
        MonthFacts facts = factsOf(year, month);
        for (int day = 1; day <= facts.dayCount; ++day) {
            const char* name = nameOf(country, facts, day);
            // This expectation runs for each day scanned, so any test that calls the function also
            // checks that the two lookups agree. It does not stop the scan, and the list is still
            // returned after a mismatch.
            EXPECT_EQ(lookup(country, facts, day), name != nullptr)
                << year << "-" << month << "-" << day;
            if (lookup(country, facts, day)) {
                // The fallback text matters because building a std::string from a null pointer is
                // undefined. A day with a yes but no name stays visible in the list as
                // "(unnamed)".
                found.push_back({month, day, name != nullptr ? name : "(unnamed)"});
            }
        }
    }
    return found;
}

TEST(Holidays, JapanWorkedYear2008) {
    // Both substitute rules show up in this year. May 4 is a Sunday, but Monday May 5 is already
    // Children's Day, so the day off moves to Tuesday May 6. November 23 is a Sunday followed by
    // an ordinary Monday, so November 24 is taken directly.
    std::vector<Holiday> expected = {
        {1, 1, "New Year's Day"},
        {1, 14, "Coming of Age Day"},
        {2, 11, "National Foundation Day"},
        {3, 20, "Vernal Equinox Day"},
        {4, 29, "Showa Day"},
        {5, 3, "Constitution Memorial Day"},
        {5, 4, "Greenery Day"},
        {5, 5, "Children's Day"},
        {5, 6, "Substitute Holiday"},
        {7, 21, "Marine Day"},
        {9, 15, "Respect for the Aged Day"},
        {9, 23, "Autumnal Equinox Day"},
        {10, 13, "Health and Sports Day"},
        {11, 3, "Culture Day"},
        {11, 23, "Labor Thanksgiving Day"},
        {11, 24, "Substitute Holiday"},
        {12, 23, "The Emperor's Birthday"},
    };
    EXPECT_EQ(holidaysOfYear(Country::Japan, 2008), expected);
}

TEST(Holidays, UnitedStatesWorkedYear2008) {
    // No fixed-date holiday falls on a weekend in 2008, so the list has no "(observed)" entry;
    // those are covered by the case table. January 20 is absent because 2008 does not follow a
    // year divisible by four.
    std::vector<Holiday> expected = {
        {1, 1, "New Year's Day"},         {1, 21, "Birthday of Martin Luther King, Jr."},
        {2, 18, "Washington's Birthday"}, {5, 26, "Memorial Day"},
        {7, 4, "Independence Day"},       {9, 1, "Labor Day"},
        {10, 13, "Columbus Day"},         {11, 11, "Veterans Day"},
        {11, 27, "Thanksgiving Day"},     {12, 25, "Christmas Day"},
    };
    EXPECT_EQ(holidaysOfYear(Country::Us, 2008), expected);
}

TEST(Holidays, EdgeCases) {
    // One date and the exact name expected there. Some rows cross a year end: January 1, 2011 is a
    // Saturday, so its substitute is Friday December 31, 2010, and the December lookup has to take
    // the next year's January 1 into account. Likewise January 1, 2012 is a Sunday, which moves
    // the day off to Monday January 2.
    struct Case {
        Country country;
        int year, month, day;
        const char* name; // nullptr: an ordinary day
    } cases[] = {
        // United States substitutes for holidays on a weekend.
        {Country::Us, 2010, 12, 31, "New Year's Day (observed)"},
        {Country::Us, 2012, 1, 2, "New Year's Day (observed)"},
        {Country::Us, 2020, 7, 3, "Independence Day (observed)"},
        {Country::Us, 2021, 7, 5, "Independence Day (observed)"},
        {Country::Us, 2021, 12, 24, "Christmas Day (observed)"},
        {Country::Us, 2022, 12, 26, "Christmas Day (observed)"},
        {Country::Us, 2017, 11, 10, "Veterans Day (observed)"},
        {Country::Us, 2018, 11, 12, "Veterans Day (observed)"},
        {Country::Us, 2021, 12, 31, "New Year's Day (observed)"},
        {Country::Us, 2011, 12, 31, nullptr}, // a Saturday itself
        {Country::Us, 2012, 12, 24, nullptr}, // a Monday, Christmas on Tuesday
        {Country::Us, 2012, 12, 26, nullptr},
        {Country::Us, 2007, 1, 2, nullptr}, // a Tuesday
        {Country::Us, 2010, 7, 5, "Independence Day (observed)"},
        {Country::Us, 2015, 7, 3, "Independence Day (observed)"},
        {Country::Us, 2016, 7, 5, nullptr}, // a Tuesday
        // Inauguration Day, whatever its weekday; 2025 counts once, as the third Monday.
        {Country::Us, 2009, 1, 20, "Inauguration Day"},
        {Country::Us, 2013, 1, 20, "Inauguration Day"}, // a Sunday
        {Country::Us, 2017, 1, 20, "Inauguration Day"},
        {Country::Us, 2021, 1, 20, "Inauguration Day"},
        {Country::Us, 2025, 1, 20, "Birthday of Martin Luther King, Jr."},
        {Country::Us, 2010, 1, 20, nullptr},
        {Country::Us, 2012, 1, 20, nullptr},
        {Country::Us, 2024, 1, 20, nullptr},
        // Memorial Day is the last Monday.
        {Country::Us, 2009, 5, 25, "Memorial Day"},
        {Country::Us, 2009, 5, 18, nullptr},
        {Country::Us, 2010, 5, 31, "Memorial Day"},
        {Country::Us, 2010, 5, 24, nullptr},
        // After 2100 only the United States rules hold.
        {Country::Us, 2101, 1, 1, "New Year's Day"},
        {Country::Japan, 2101, 1, 1, nullptr},
        {Country::Us, 9999, 12, 24, "Christmas Day (observed)"}, // a Friday
        {Country::Japan, 2100, 9, 21, "Citizens' Holiday"},
        {Country::Japan, 2100, 12, 23, "The Emperor's Birthday"},
        // Days between two holidays: listed years only.
        {Country::Japan, 2009, 9, 21, "Respect for the Aged Day"},
        {Country::Japan, 2009, 9, 22, "Citizens' Holiday"},
        {Country::Japan, 2009, 9, 23, "Autumnal Equinox Day"},
        {Country::Japan, 1998, 9, 21, "Respect for the Aged Day"},
        {Country::Japan, 1998, 9, 22, nullptr},
        {Country::Japan, 1998, 9, 23, "Autumnal Equinox Day"},
        {Country::Japan, 2032, 9, 21, "Citizens' Holiday"},
        // May: the national holiday, then Greenery Day, and the May 6 substitute.
        {Country::Japan, 2006, 5, 4, "Citizens' Holiday"},
        {Country::Japan, 2007, 5, 4, "Greenery Day"},
        {Country::Japan, 2008, 5, 6, "Substitute Holiday"},
        {Country::Japan, 2006, 5, 6, nullptr},              // a Saturday
        {Country::Japan, 2009, 5, 6, "Substitute Holiday"}, // a Wednesday
        {Country::Japan, 2010, 5, 6, nullptr},              // a Thursday
        {Country::Japan, 2001, 5, 4, "Citizens' Holiday"},  // a Friday
        {Country::Japan, 2003, 5, 5, "Children's Day"},     // Monday after Sunday May 4
        {Country::Japan, 2003, 5, 6, nullptr},
        {Country::Japan, 1997, 5, 5, "Children's Day"},
        {Country::Japan, 1997, 5, 6, nullptr}, // a Tuesday, before 2007
        {Country::Japan, 2000, 4, 29, "Greenery Day"},
        {Country::Japan, 2006, 4, 29, "Greenery Day"},
        {Country::Japan, 2007, 4, 29, "Showa Day"},
        // Monday holidays in every year.
        {Country::Japan, 1990, 1, 8, "Coming of Age Day"},
        {Country::Japan, 1990, 1, 15, nullptr},
        {Country::Japan, 1950, 10, 9, "Health and Sports Day"},
        {Country::Japan, 2019, 12, 23, "The Emperor's Birthday"},
        {Country::Japan, 2050, 3, 20, "Vernal Equinox Day"},
        {Country::Japan, 2050, 3, 21, "Substitute Holiday"},
        {Country::Japan, 2100, 3, 19, "Vernal Equinox Day"},
        {Country::Japan, 2100, 3, 20, nullptr},
        {Country::Japan, 2025, 3, 20, "Vernal Equinox Day"},
        {Country::Japan, 2023, 3, 21, "Vernal Equinox Day"},
        {Country::Japan, 2023, 3, 20, nullptr},
        {Country::Japan, 2012, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2012, 9, 23, nullptr},
        {Country::Japan, 2011, 9, 23, "Autumnal Equinox Day"},
        // The vernal equinox of 2027 and 2055 is Sunday March 21.
        {Country::Japan, 2027, 3, 20, nullptr},
        {Country::Japan, 2027, 3, 21, "Vernal Equinox Day"},
        {Country::Japan, 2027, 3, 22, "Substitute Holiday"},
        {Country::Japan, 2055, 3, 20, nullptr},
        {Country::Japan, 2055, 3, 21, "Vernal Equinox Day"},
        {Country::Japan, 2055, 3, 22, "Substitute Holiday"},
        {Country::Japan, 2026, 3, 20, "Vernal Equinox Day"},
        {Country::Japan, 2031, 3, 21, "Vernal Equinox Day"},
        // The autumnal equinox of these years is September 22; the 23rd (and the Monday after a
        // Sunday 23rd) is an ordinary day.
        {Country::Japan, 2057, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2057, 9, 23, nullptr},
        {Country::Japan, 2057, 9, 24, nullptr},
        {Country::Japan, 2068, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2068, 9, 23, nullptr},
        {Country::Japan, 2068, 9, 24, nullptr},
        {Country::Japan, 2073, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2073, 9, 23, nullptr},
        {Country::Japan, 2078, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2078, 9, 23, nullptr},
        {Country::Japan, 2085, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2085, 9, 23, nullptr},
        {Country::Japan, 2085, 9, 24, nullptr},
        {Country::Japan, 2096, 9, 22, "Autumnal Equinox Day"},
        {Country::Japan, 2096, 9, 23, nullptr},
        {Country::Japan, 2096, 9, 24, nullptr},
        {Country::Japan, 2058, 9, 23, "Autumnal Equinox Day"},
        {Country::Japan, 2058, 9, 22, nullptr},
    };
    for (const Case& c : cases) {
        MonthFacts facts = factsOf(c.year, c.month);
        const char* name = nameOf(c.country, facts, c.day);
        // Attaches the country and date to any failure in the rest of this iteration, so it has to
        // stand before the expectations.
        SCOPED_TRACE(testing::Message() << (c.country == Country::Us ? "us " : "jp ") << c.year
                                        << "-" << c.month << "-" << c.day);
        EXPECT_EQ(lookup(c.country, facts, c.day), c.name != nullptr);
        if (c.name == nullptr) {
            // The name is streamed when the expectation fails, which is just when it is not null.
            EXPECT_EQ(name, nullptr) << name;
        } else {
            // Ends the whole test, not just this row, when a name is missing; rows after it are
            // then not checked.
            ASSERT_NE(name, nullptr);
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(name, c.name);
        }
    }
}

TEST(Holidays, InaugurationDayOnlyInYearsAfterALeapYear) {
    std::vector<int> inaugurations;
    for (int year = 2006; year <= 2026; ++year) {
        const char* name = usHolidayName(factsOf(year, 1), 20);
        // The null check must come first, since strcmp may not be given a null pointer.
        if (name != nullptr && std::strcmp(name, "Inauguration Day") == 0) {
            inaugurations.push_back(year);
        }
    }
    // 2025 fits the four-year cycle but is missing here because its January 20 is also the third
    // Monday, and that name wins. The parentheses keep the macro from splitting the braced list at
    // its commas.
    EXPECT_EQ(inaugurations, (std::vector<int>{2009, 2013, 2017, 2021}));
    // Over a long range, January 20 is a holiday exactly when it is an inauguration date or the
    // third Monday.
    for (int year = 1; year <= 3000; ++year) {
        MonthFacts january = factsOf(year, 1);
        // The third Monday of a month falls between the 15th and the 21st, so a Monday the 20th is
        // the third one without further counting.
        bool thirdMonday = weekdayByFormula(year, 1, 20) == 1;
        // The cycle is plain division by four, not the calendar's leap year rule: 1901 is expected
        // to match although February 1900 had 28 days.
        EXPECT_EQ(lookupUsHoliday(january, 20), year % 4 == 1 || thirdMonday) << year;
    }
}

TEST(Holidays, JapanKnowsNoDayAfter2100) {
    for (int year : {2101, 2102, 2500, 9999}) {
        // An empty list also means the name lookup gave nothing, because the scan reports any day
        // where the two lookups differ.
        EXPECT_TRUE(holidaysOfYear(Country::Japan, year).empty()) << year;
        EXPECT_FALSE(holidaysOfYear(Country::Us, year).empty()) << year;
    }
    // The last covered year has the fifteen regular holidays plus September 21, which lies between
    // the third Monday on the 20th and the equinox on the 22nd. No holiday falls on a Sunday, so
    // there is no substitute to count.
    EXPECT_EQ(holidaysOfYear(Country::Japan, 2100).size(), 16u);
}

TEST(Holidays, NationalHolidaysAreExactlyTheListedDays) {
    std::vector<std::string> found;
    // Starts at 2007 because before that May 4 carries the same name each year and would swamp the
    // September dates. From then on the name needs an equinox exactly two days after the third
    // Monday, as in 2009 with the 21st and the 23rd.
    for (int year = 2007; year <= 2100; ++year) {
        for (const Holiday& h : holidaysOfYear(Country::Japan, year)) {
            if (h.name == "Citizens' Holiday") {
                // Month and day are not zero-padded, so the expected texts must be written the
                // same way, as in "2009-9-22".
                found.push_back(std::to_string(year) + "-" + std::to_string(h.month) + "-" +
                                std::to_string(h.day));
            }
        }
    }
    std::vector<std::string> expected = {
        "2009-9-22", "2015-9-22", "2026-9-22", "2032-9-21", "2037-9-22", "2043-9-22", "2049-9-21",
        "2054-9-22", "2060-9-21", "2071-9-22", "2077-9-21", "2088-9-21", "2099-9-22", "2100-9-21",
    };
    EXPECT_EQ(found, expected);
    // Up to 2006 May 4 is one whatever its weekday.
    for (int year = 1900; year <= 2006; ++year) {
        const char* name = japanHolidayName(factsOf(year, 5), 4);
        ASSERT_NE(name, nullptr) << year;
        EXPECT_STREQ(name, "Citizens' Holiday") << year;
    }
}

TEST(Holidays, JapanSundayHolidayIsFollowedByAHolidayMonday) {
    // Every named holiday on a Sunday gives the Monday after it off, either as a substitute or
    // because the Monday is a holiday itself; no other Monday is a substitute except May 6.
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            MonthFacts facts = factsOf(year, month);
            // Begins at the 2nd so that day - 1 stays inside the month that facts describes; a
            // Monday the 1st is therefore not examined.
            for (int day = 2; day <= facts.dayCount; ++day) {
                const char* name = japanHolidayName(facts, day);
                bool observed = name != nullptr && std::strcmp(name, "Substitute Holiday") == 0;
                // On a weekday other than Monday a substitute may appear on May 6 from 2007 on and
                // nowhere else. Tuesday May 6, 2008 is such a day, pushed there by Sunday May 4.
                if (weekdayOfDay(facts, day) != 1) {
                    if (observed) {
                        EXPECT_TRUE(year >= 2007 && month == 5 && day == 6)
                            << year << "-" << month << "-" << day;
                    }
                    continue;
                }
                const char* sunday = japanHolidayName(facts, day - 1);
                // strcmp gives nonzero for different texts, so this holds when the Sunday has a
                // name that is neither of the two derived ones. Sunday May 4, 2003 is a "Citizens'
                // Holiday" and so does not count as named.
                bool namedSunday = sunday != nullptr && std::strcmp(sunday, "Citizens' Holiday") &&
                                   std::strcmp(sunday, "Substitute Holiday");
                if (namedSunday) {
                    // Asks for some name, not for the substitute one: Monday May 5, 2008 follows a
                    // Sunday holiday but keeps its own name, Children's Day.
                    EXPECT_NE(name, nullptr) << year << "-" << month << "-" << day;
                } else if (!(year >= 2007 && month == 5 && day == 6)) {
                    EXPECT_FALSE(observed) << year << "-" << month << "-" << day;
                }
            }
        }
    }
}

TEST(Holidays, DaysOutsideTheMonthAreNoHolidays) {
    MonthFacts january = factsOf(2008, 1);
    MonthFacts february = factsOf(2009, 2);
    // Both sides of the valid range 1 to 31 are tried, close to it and far from it.
    for (int day : {0, -1, 32, 1000}) {
        EXPECT_FALSE(lookupUsHoliday(january, day)) << day;
        EXPECT_FALSE(lookupJapanHoliday(january, day)) << day;
    }
    // March 1 rules do not leak into a short February.
    EXPECT_FALSE(lookupUsHoliday(february, 29));
    // These facts are written by hand because factsOf would hand the impossible month to the
    // calendar helpers. Day 1 lies within the stated 31 days, so the month number alone has to
    // rule the holiday out.
    EXPECT_FALSE(lookupJapanHoliday(MonthFacts{2008, 13, 0, 31}, 1));
    EXPECT_FALSE(lookupUsHoliday(MonthFacts{2008, 0, 0, 31}, 1));
}

TEST(MonthWalk, ForwardAndBackMatchTheCalendarOverYears1To9999) {
    MonthWalk walk = walkToMonth(1, 1);
    for (;;) {
        const MonthFacts& f = walk.facts;
        // ASSERT ends the test at the first wrong month, which avoids a flood of failures over the
        // 119,988 months walked.
        ASSERT_EQ(f.firstWeekday, weekdayByFormula(f.year, f.month, 1)) << f.year << "-" << f.month;
        ASSERT_EQ(f.dayCount, daysInMonth(f.year, f.month));
        ASSERT_EQ(walk.lastWeekday, weekdayByFormula(f.year, f.month, f.dayCount));
        // The end is tested after the month is checked and before the next step, so December 9999
        // is verified but the walk is never taken past it.
        if (f.year == 9999 && f.month == 12) {
            break;
        }
        walkMonthForward(walk);
    }
    // Starts afresh instead of reusing the forward walk's final state, so the backward pass tests
    // its own starting point.
    walk = walkToMonth(9999, 12);
    for (;;) {
        const MonthFacts& f = walk.facts;
        ASSERT_EQ(f.firstWeekday, weekdayByFormula(f.year, f.month, 1)) << f.year << "-" << f.month;
        ASSERT_EQ(walk.lastWeekday, weekdayByFormula(f.year, f.month, f.dayCount));
        // January of year 1 is checked too, and no step is taken before it.
        if (f.year == 1 && f.month == 1) {
            break;
        }
        walkMonthBack(walk);
    }
}

TEST(MonthWalk, StepsOverYearEndsAndFebruaries) {
    MonthWalk december = walkToMonth(2008, 12);
    EXPECT_EQ(december.facts.firstWeekday, 1);
    EXPECT_EQ(december.lastWeekday, 3);
    // Works on a copy, leaving december as it was.
    MonthWalk walk = december;
    walkMonthForward(walk);
    EXPECT_EQ(walk.facts.year, 2009);
    EXPECT_EQ(walk.facts.month, 1);
    // December 31, 2008 is a Wednesday, 3, so the new year must open on Thursday, 4.
    EXPECT_EQ(walk.facts.firstWeekday, 4);
    walkMonthBack(walk);
    EXPECT_EQ(walk.facts.year, 2008);
    EXPECT_EQ(walk.facts.month, 12);
    EXPECT_EQ(walk.facts.firstWeekday, 1);

    MonthWalk march = walkToMonth(2008, 3);
    EXPECT_EQ(march.facts.firstWeekday, 6);
    // March opens on Saturday, 6, and its last day is 30 days later: (6 + 30) % 7 = 1, a Monday.
    EXPECT_EQ(march.lastWeekday, 1);
    walkMonthBack(march);
    EXPECT_EQ(march.facts.dayCount, 29);
    // Going back over a 29-day February moves the first weekday back by 29 % 7 = 1, from Saturday,
    // 6, to Friday, 5.
    EXPECT_EQ(march.facts.firstWeekday, 5);
    // 1900 and 2000 separate the century rule from plain division by four: both divide by 4 and by
    // 100, but only 2000 divides by 400.
    EXPECT_EQ(walkToMonth(1900, 2).facts.dayCount, 28);
    EXPECT_EQ(walkToMonth(2000, 2).facts.dayCount, 29);
    EXPECT_EQ(walkToMonth(2001, 1).facts.firstWeekday, 1);

    MonthWalk start = monthWalkStart(2008, 3, 13); // a weekday given past Saturday wraps
    // 13 % 7 = 6, so the result must equal that of walkToMonth for the same month, including the
    // last weekday.
    EXPECT_EQ(start.facts.firstWeekday, 6);
    EXPECT_EQ(start.lastWeekday, 1);
}

} // namespace
