#include "calendar/current_law.h"
#include "calendar/holidays.h"

#include "test_dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

MonthFacts factsOf(int year, int month) {
    return MonthFacts{year, month, weekdayByFormula(year, month, 1), daysInMonth(year, month)};
}

// The day's holidays as one text, names joined by " + "; empty for an ordinary day.
std::string holidaysOn(LawCountry country, int year, int month, int day) {
    DayHolidays found = currentLawHolidays(country, factsOf(year, month), day);
    std::string text;
    for (int i = 0; i < found.count; ++i) {
        text += (i > 0 ? " + " : "") + std::string(found.names[i]);
    }
    return text;
}

// Every holiday of a year as "MM-DD name" lines.
std::vector<std::string> holidaysOfYear(LawCountry country, int year) {
    std::vector<std::string> lines;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= daysInMonth(year, month); ++day) {
            std::string names = holidaysOn(country, year, month, day);
            if (!names.empty()) {
                char date[16];
                std::snprintf(date, sizeof date, "%02d-%02d ", month, day);
                lines.push_back(date + names);
            }
        }
    }
    return lines;
}

constexpr LawCountry kJp = LawCountry::Japan;
constexpr LawCountry kUs = LawCountry::UnitedStates;

TEST(CurrentLaw, JapanYear2026) {
    // The year the built-in rules get wrong on 23 February, 11 August, 22 September and
    // 23 December.
    std::vector<std::string> expected = {
        "01-01 New Year's Day",
        "01-12 Coming of Age Day",
        "02-11 National Foundation Day",
        "02-23 The Emperor's Birthday",
        "03-20 Vernal Equinox Day",
        "04-29 Showa Day",
        "05-03 Constitution Memorial Day",
        "05-04 Greenery Day",
        "05-05 Children's Day",
        "05-06 Substitute Holiday",
        "07-20 Marine Day",
        "08-11 Mountain Day",
        "09-21 Respect for the Aged Day",
        "09-22 Citizens' Holiday",
        "09-23 Autumnal Equinox Day",
        "10-12 Sports Day",
        "11-03 Culture Day",
        "11-23 Labor Thanksgiving Day",
    };
    EXPECT_EQ(holidaysOfYear(kJp, 2026), expected);
}

TEST(CurrentLaw, UnitedStatesYear2021) {
    std::vector<std::string> expected = {
        "01-01 New Year's Day",
        "01-18 Birthday of Martin Luther King, Jr.",
        "01-20 Inauguration Day",
        "02-15 Washington's Birthday",
        "05-31 Memorial Day",
        "06-18 Juneteenth National Independence Day (observed)",
        "06-19 Juneteenth National Independence Day",
        "07-04 Independence Day",
        "07-05 Independence Day (observed)",
        "09-06 Labor Day",
        "10-11 Columbus Day",
        "11-11 Veterans Day",
        "11-25 Thanksgiving Day",
        "12-24 Christmas Day (observed)",
        "12-25 Christmas Day",
        "12-31 New Year's Day (observed)",
    };
    EXPECT_EQ(holidaysOfYear(kUs, 2021), expected);
}

TEST(CurrentLaw, DaysOfTheLawInForceInEachYear) {
    struct Case {
        LawCountry country;
        int year, month, day;
        const char* holidays; // "" for an ordinary day
    } cases[] = {
        // Each Japanese rule's first and last year.
        {kJp, 2002, 7, 20, "Marine Day"},
        {kJp, 2002, 7, 15, ""}, // the third Monday, not yet
        {kJp, 2003, 7, 20, ""},
        {kJp, 2003, 7, 21, "Marine Day"},
        {kJp, 2002, 9, 15, "Respect for the Aged Day"}, // a Sunday
        {kJp, 2002, 9, 16, "Substitute Holiday"},
        {kJp, 2003, 9, 15, "Respect for the Aged Day"}, // the third Monday
        {kJp, 2004, 9, 15, ""},
        {kJp, 2004, 9, 20, "Respect for the Aged Day"},
        {kJp, 2015, 8, 11, ""},
        {kJp, 2016, 8, 11, "Mountain Day"},
        {kJp, 2018, 12, 23, "The Emperor's Birthday"}, // a Sunday
        {kJp, 2018, 12, 24, "Substitute Holiday"},
        {kJp, 2019, 12, 23, ""},
        {kJp, 2019, 2, 23, ""},
        {kJp, 2020, 2, 23, "The Emperor's Birthday"}, // a Sunday
        {kJp, 2020, 2, 24, "Substitute Holiday"},
        {kJp, 2020, 12, 23, ""},
        {kJp, 2006, 4, 29, "Greenery Day"},
        {kJp, 2007, 4, 29, "Showa Day"}, // a Sunday
        {kJp, 2007, 4, 30, "Substitute Holiday"},
        {kJp, 2006, 5, 4, "Citizens' Holiday"},
        {kJp, 2007, 5, 4, "Greenery Day"},
        {kJp, 2019, 10, 14, "Health and Sports Day"},
        {kJp, 2022, 10, 10, "Sports Day"},
        {kJp, 2099, 10, 12, "Sports Day"},
        {kJp, 2099, 11, 23, "Labor Thanksgiving Day"},
        {kJp, 2000, 1, 10, "Coming of Age Day"},
        {kJp, 2000, 1, 15, ""},
        // 2019: the Enthronement, with the days between it and its neighbours.
        {kJp, 2019, 4, 29, "Showa Day"},
        {kJp, 2019, 4, 30, "Citizens' Holiday"},
        {kJp, 2019, 5, 1, "The Enthronement"},
        {kJp, 2019, 5, 2, "Citizens' Holiday"},
        {kJp, 2019, 5, 6, "Substitute Holiday"},
        {kJp, 2019, 10, 22, "The Enthronement Ceremony"},
        {kJp, 2018, 5, 1, ""},
        {kJp, 2020, 10, 22, ""},
        // 2020 and 2021: the days moved for the Olympic Games.
        {kJp, 2020, 7, 20, ""},
        {kJp, 2020, 7, 23, "Marine Day"},
        {kJp, 2020, 7, 24, "Sports Day"},
        {kJp, 2020, 8, 10, "Mountain Day"},
        {kJp, 2020, 8, 11, ""},
        {kJp, 2020, 10, 12, ""},
        {kJp, 2021, 7, 19, ""},
        {kJp, 2021, 7, 22, "Marine Day"},
        {kJp, 2021, 7, 23, "Sports Day"},
        {kJp, 2021, 8, 8, "Mountain Day"}, // a Sunday
        {kJp, 2021, 8, 9, "Substitute Holiday"},
        {kJp, 2021, 8, 11, ""},
        {kJp, 2021, 10, 11, ""},
        // Citizens' Holidays, and the days that are none.
        {kJp, 2009, 9, 22, "Citizens' Holiday"},
        {kJp, 2015, 9, 22, "Citizens' Holiday"},
        {kJp, 2026, 9, 22, "Citizens' Holiday"},
        {kJp, 2032, 9, 21, "Citizens' Holiday"},
        {kJp, 2010, 9, 22, ""},
        {kJp, 2026, 12, 23, ""},
        // A Sunday holiday followed by other holidays: the first day after them.
        {kJp, 2008, 5, 6, "Substitute Holiday"},
        {kJp, 2009, 5, 6, "Substitute Holiday"},
        {kJp, 2015, 5, 6, "Substitute Holiday"},
        {kJp, 2016, 5, 6, ""},
        // Up to 2006 the Monday after; a Sunday between two holidays stays a Sunday.
        {kJp, 2006, 1, 2, "Substitute Holiday"},
        {kJp, 2004, 5, 4, "Citizens' Holiday"},
        {kJp, 2000, 5, 4, "Citizens' Holiday"},
        {kJp, 2003, 5, 4, ""},
        {kJp, 2003, 5, 5, "Children's Day"},
        {kJp, 2003, 5, 6, ""},
        // The current-law years only.
        {kJp, 1999, 1, 1, ""},
        {kJp, 2100, 1, 1, ""},
        {kJp, 2099, 1, 1, "New Year's Day"},
        {kJp, 2000, 1, 1, "New Year's Day"},

        // United States: the observed days, both days listed.
        {kUs, 2010, 12, 31, "New Year's Day (observed)"},
        {kUs, 2011, 1, 1, "New Year's Day"},
        {kUs, 2021, 6, 18, "Juneteenth National Independence Day (observed)"},
        {kUs, 2022, 6, 20, "Juneteenth National Independence Day (observed)"},
        {kUs, 2022, 12, 26, "Christmas Day (observed)"},
        {kUs, 2022, 12, 25, "Christmas Day"},
        {kUs, 2017, 1, 2, "New Year's Day (observed)"},
        {kUs, 2020, 7, 3, "Independence Day (observed)"},
        {kUs, 2023, 11, 10, "Veterans Day (observed)"},
        {kUs, 2018, 11, 12, "Veterans Day (observed)"},
        {kUs, 2021, 12, 24, "Christmas Day (observed)"},
        // Juneteenth from 2021 only.
        {kUs, 2020, 6, 19, ""},
        {kUs, 2020, 6, 18, ""},
        {kUs, 2021, 6, 19, "Juneteenth National Independence Day"},
        // Inauguration Day: the 21st when the 20th is a Sunday; with the King holiday on one day.
        {kUs, 2013, 1, 20, ""},
        {kUs, 2013, 1, 21, "Birthday of Martin Luther King, Jr. + Inauguration Day"},
        {kUs, 2017, 1, 20, "Inauguration Day"},
        {kUs, 2025, 1, 20, "Birthday of Martin Luther King, Jr. + Inauguration Day"},
        {kUs, 2029, 1, 20, "Inauguration Day"}, // a Saturday, kept on no other day
        {kUs, 2029, 1, 19, ""},
        {kUs, 2024, 1, 20, ""},
        {kUs, 2029, 1, 21, ""},
        {kUs, 2041, 1, 20, ""},
        {kUs, 2041, 1, 21, "Birthday of Martin Luther King, Jr. + Inauguration Day"},
        // Memorial Day is the last Monday of May.
        {kUs, 2021, 5, 31, "Memorial Day"},
        {kUs, 2021, 5, 24, ""},
        // Across the ends of the years: New Year's Day 2101 is a Saturday.
        {kUs, 2100, 12, 31, "New Year's Day (observed)"},
        {kUs, 1999, 12, 31, ""},
        {kUs, 2000, 1, 1, "New Year's Day"},
        {kUs, 2101, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.country == kUs ? "us " : "jp ") << c.year << "-"
                                        << c.month << "-" << c.day);
        EXPECT_EQ(holidaysOn(c.country, c.year, c.month, c.day), c.holidays);
    }
}

TEST(CurrentLaw, SubstituteAndCitizensHolidaysFollowTheirRules) {
    // Over all years: a Sunday holiday is followed by holidays up to a Substitute Holiday; a
    // Citizens' Holiday lies between two named holidays and is no Sunday.
    auto isNamed = [](const std::string& names) {
        return !names.empty() && names != "Substitute Holiday" && names != "Citizens' Holiday";
    };
    for (int year = 2000; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            MonthFacts facts = factsOf(year, month);
            for (int day = 2; day < facts.dayCount; ++day) {
                SCOPED_TRACE(testing::Message() << year << "-" << month << "-" << day);
                const std::string names = holidaysOn(kJp, year, month, day);
                const int weekday = weekdayByFormula(year, month, day);
                if (names == "Citizens' Holiday") {
                    EXPECT_NE(weekday, 0);
                    EXPECT_TRUE(isNamed(holidaysOn(kJp, year, month, day - 1)));
                    EXPECT_TRUE(isNamed(holidaysOn(kJp, year, month, day + 1)));
                }
                if (weekday == 0 && isNamed(names)) {
                    int after = day + 1;
                    while (after <= facts.dayCount &&
                           isNamed(holidaysOn(kJp, year, month, after))) {
                        ++after;
                    }
                    EXPECT_EQ(holidaysOn(kJp, year, month, after), "Substitute Holiday");
                }
            }
        }
    }
}

// The instant of an equinox by the short series of periodic terms for the mean equinox, as a
// Julian Ephemeris Day: March (vernal) or September (autumnal), years 1000 to 3000.
double equinoxJde(int year, bool vernal) {
    const double y = (year - 2000) / 1000.0;
    const double jde0 = vernal ? 2451623.80984 + 365242.37404 * y + 0.05169 * y * y -
                                     0.00411 * y * y * y - 0.00057 * y * y * y * y
                               : 2451810.21715 + 365242.01767 * y - 0.11575 * y * y +
                                     0.00337 * y * y * y + 0.00078 * y * y * y * y;
    struct Term {
        double a, b, c;
    } terms[] = {
        {485, 324.96, 1934.136},  {203, 337.23, 32964.467}, {199, 342.08, 20.186},
        {182, 27.85, 445267.112}, {156, 73.14, 45036.886},  {136, 171.52, 22518.443},
        {77, 222.54, 65928.934},  {74, 296.72, 3034.906},   {70, 243.58, 9037.513},
        {58, 119.81, 33718.147},  {52, 297.17, 150.678},    {50, 21.02, 2281.226},
        {45, 247.54, 29929.562},  {44, 325.15, 31555.956},  {29, 60.93, 4443.417},
        {18, 155.12, 67555.328},  {17, 288.79, 4562.452},   {16, 198.04, 62894.029},
        {14, 199.76, 31436.921},  {12, 95.39, 14577.848},   {12, 287.11, 31931.756},
        {12, 320.81, 34777.259},  {9, 227.73, 1222.114},    {8, 15.45, 16859.074},
    };
    const double degree = M_PI / 180;
    const double t = (jde0 - 2451545.0) / 36525;
    const double w = (35999.373 * t - 2.47) * degree;
    const double lambdaScale = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
    double s = 0;
    for (const Term& term : terms) {
        s += term.a * std::cos((term.b + term.c * t) * degree);
    }
    return jde0 + 0.00001 * s / lambdaScale;
}

// Terrestrial time minus universal time in seconds, by the polynomial fits of the observed and
// extrapolated Earth rotation.
double deltaTSeconds(int year) {
    const double t = year - 2000;
    if (year < 2005) {
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
    }
    if (year < 2050) {
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (year - 1820) / 100.0;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

// Day of the month of a Julian Day, Gregorian calendar.
int dayOfMonth(double jd) {
    const int z = static_cast<int>(std::floor(jd + 0.5));
    const int alpha = static_cast<int>((z - 1867216.25) / 36524.25);
    const int a = z + 1 + alpha - alpha / 4;
    const int b = a + 1524;
    const int c = static_cast<int>((b - 122.1) / 365.25);
    const int d = static_cast<int>(365.25 * c);
    const int e = static_cast<int>((b - d) / 30.6001);
    return b - d - static_cast<int>(30.6001 * e);
}

// The day of the month on which the equinox falls in Japan (nine hours ahead of universal time).
int astronomicalEquinoxDayInJapan(int year, bool vernal) {
    const double jdUniversal = equinoxJde(year, vernal) - deltaTSeconds(year) / 86400;
    return dayOfMonth(jdUniversal + 9.0 / 24);
}

TEST(CurrentLaw, EquinoxDaysAreTheAstronomicalEquinoxInJapan) {
    // Known instants: the vernal equinox of 2000 at 07:35 universal time on 20 March, the
    // autumnal equinox of 2000 at 17:28 on 22 September (so 23 September in Japan).
    EXPECT_NEAR(equinoxJde(2000, true) - deltaTSeconds(2000) / 86400, 2451623.816, 0.002);
    EXPECT_EQ(astronomicalEquinoxDayInJapan(2000, false), 23);
    for (int year = 2000; year <= 2099; ++year) {
        SCOPED_TRACE(year);
        for (bool vernal : {true, false}) {
            const int month = vernal ? 3 : 9;
            const int day = astronomicalEquinoxDayInJapan(year, vernal);
            const char* name = vernal ? "Vernal Equinox Day" : "Autumnal Equinox Day";
            EXPECT_EQ(holidaysOn(kJp, year, month, day), name);
            EXPECT_NE(holidaysOn(kJp, year, month, day - 1), name);
            EXPECT_NE(holidaysOn(kJp, year, month, day + 1), name);
        }
    }
}

TEST(CurrentLaw, TheBuiltInRulesStayAsTheyWere) {
    // The tables sit beside the 2007 rules: those still mark 23 December and miss 23 February.
    EXPECT_TRUE(lookupJapanHoliday(factsOf(2026, 12), 23));
    EXPECT_FALSE(lookupJapanHoliday(factsOf(2026, 2), 23));
    EXPECT_FALSE(lookupUsHoliday(factsOf(2021, 6), 18));
    EXPECT_EQ(holidaysOn(kJp, 2026, 12, 23), "");
    EXPECT_EQ(holidaysOn(kJp, 2026, 2, 23), "The Emperor's Birthday");
}

TEST(CurrentLaw, ADayBothListingsMarkHasOneNameInBoth) {
    // Where the built-in rules and the law of the year mark the same day for the same holiday,
    // they name it alike, except for a holiday that the law has renamed since 2007. A day that
    // one listing gives as a holiday of its own and the other as the substitute for a holiday
    // on the Sunday before (their equinox days or the fixed days before 2003 differ) holds two
    // holidays, not one.
    struct Renamed {
        const char* builtIn;
        const char* now;
        int fromYear;
    };
    constexpr Renamed kRenamed[] = {{"Health and Sports Day", "Sports Day", 2020}};
    const std::string substitute = "Substitute Holiday";
    int compared = 0;
    for (LawCountry country : {kJp, kUs}) {
        for (int year = currentLawYears(country).first; year <= currentLawYears(country).last;
             ++year) {
            for (int month = 1; month <= 12; ++month) {
                const MonthFacts facts = factsOf(year, month);
                for (int day = 1; day <= facts.dayCount; ++day) {
                    const char* builtIn =
                        country == kJp ? japanHolidayName(facts, day) : usHolidayName(facts, day);
                    const DayHolidays now = currentLawHolidays(country, facts, day);
                    if (builtIn == nullptr || now.count == 0 ||
                        (builtIn == substitute) != (now.names[0] == substitute)) {
                        continue;
                    }
                    ++compared;
                    std::string expected = builtIn;
                    for (const Renamed& r : kRenamed) {
                        if (expected == r.builtIn && year >= r.fromYear) {
                            expected = r.now;
                        }
                    }
                    EXPECT_EQ(now.names[0], expected) << year << "-" << month << "-" << day;
                }
            }
        }
    }
    // Both countries' years, about 15 and 11 shared days a year.
    EXPECT_GT(compared, 2000);
}

TEST(CurrentLaw, DaysOutsideTheMonthAreNoHolidays) {
    for (LawCountry country : {kJp, kUs}) {
        MonthFacts january = factsOf(2021, 1);
        for (int day : {0, -1, 32, 1000}) {
            EXPECT_EQ(currentLawHolidays(country, january, day).count, 0) << day;
        }
        EXPECT_EQ(currentLawHolidays(country, MonthFacts{2021, 13, 0, 31}, 1).count, 0);
        EXPECT_EQ(currentLawHolidays(country, MonthFacts{2021, 0, 0, 31}, 1).count, 0);
    }
    EXPECT_EQ(currentLawYears(kJp).first, 2000);
    EXPECT_EQ(currentLawYears(kJp).last, 2099);
    EXPECT_EQ(currentLawYears(kUs).first, 2000);
    EXPECT_EQ(currentLawYears(kUs).last, 2100);
}

} // namespace
