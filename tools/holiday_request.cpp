/*
 * Turns the arguments of a holiday command into a checked HolidayRequest, then walks the days that
 * request covers. readHolidayCommandLine stops at the first problem and fills the request field by
 * field, so the request is complete only when -1 comes back. forEachHoliday does no range check of
 * its own and depends on those made here; it takes names from the current law or, under the 2007
 * rules, from the function for the country.
 */
#include "tools/holiday_request.h"

#include "calendar/holidays.h"
#include "calendar/month_walk.h"
#include "tools/command_line.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// A year written as decimal digits only, within 1..9999; false for anything else.
bool parseYear(const char* text, int& year) {
    if (*text == '\0') {
        return false;
    }
    long value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        value = value * 10 + (*p - '0');
        // Checked after each digit, so value is at most 99999 at this point and cannot overflow
        // however long the text is. Leading zeros pass: "0007" is the year 7.
        if (value > kLastYear) {
            return false;
        }
    }
    if (value < kFirstYear) {
        return false;
    }
    year = static_cast<int>(value);
    return true;
}

// The country code in either case: us, US, jp, JP (or Us, jP).
bool parseCountry(const char* text, LawCountry& country) {
    if (strcasecmp(text, "us") == 0) {
        country = LawCountry::UnitedStates;
        return true;
    }
    if (strcasecmp(text, "jp") == 0) {
        country = LawCountry::Japan;
        return true;
    }
    return false;
}

bool parseLaw(const char* text, HolidayLaw& law) {
    if (std::strcmp(text, "2007") == 0) {
        law = HolidayLaw::Rules2007;
        return true;
    }
    if (std::strcmp(text, "current") == 0) {
        law = HolidayLaw::Current;
        return true;
    }
    return false;
}

const char* countryCode(LawCountry country) {
    return country == LawCountry::Japan ? "jp" : "us";
}

} // namespace

int readHolidayCommandLine(const char* command, const char* usage, bool takesLaw, HolidayLaw law,
                           int argc, char** argv, HolidayRequest& request) {
    const char* country = nullptr;
    const char* lawText = nullptr;
    ToolOption options[] = {{"--country", &country}, {"--law", &lawText}};
    std::vector<const char*> years;
    // --law must stay last in the table: a command without it passes the first entry alone, and
    // --law is then reported as an unknown option.
    if (int status = readToolCommandLine(command, usage, std::span(options).first(takesLaw ? 2 : 1),
                                         2, argc, argv, years);
        status >= 0) {
        return status;
    }

    if (country == nullptr) {
        return toolUsageError(command, "missing option '--country us|jp'");
    }
    if (!parseCountry(country, request.country)) {
        return toolUsageError(command, "unknown country (use us or jp)", country);
    }
    // The default goes in first, because parseLaw writes to the request only when it knows the
    // text.
    request.law = law;
    if (lawText != nullptr && !parseLaw(lawText, request.law)) {
        return toolUsageError(command, "unknown law (use 2007 or current)", lawText);
    }
    if (years.empty()) {
        return toolUsageError(command, "missing year FROM");
    }
    if (!parseYear(years[0], request.from)) {
        return toolUsageError(command, "year must be a number from 1 to 9999", years[0]);
    }
    // With one year both ends are equal, which also passes the order check below.
    request.to = request.from;
    if (years.size() == 2 && !parseYear(years[1], request.to)) {
        return toolUsageError(command, "year must be a number from 1 to 9999", years[1]);
    }
    if (request.from > request.to) {
        return toolUsageError(command, "year FROM comes after year TO");
    }
    // The 2007 rules take the whole range of parseYear; the current law has a narrower range for
    // each country, so it can be checked only once country, law and both years are known.
    if (request.law == HolidayLaw::Current) {
        const LawYears known = currentLawYears(request.country);
        if (request.from < known.first || request.to > known.last) {
            char what[96];
            std::snprintf(what, sizeof what,
                          "the current-law holidays of %s are known for the years %d to %d only",
                          countryCode(request.country), known.first, known.last);
            return toolUsageError(command, what);
        }
    }
    return -1;
}

void forEachHoliday(const HolidayRequest& request, HolidayVisitor visit, void* context) {
    MonthWalk walk = walkToMonth(request.from, 1);
    for (; walk.facts.year <= request.to; walkMonthForward(walk)) {
        for (int day = 1; day <= walk.facts.dayCount; ++day) {
            // Made anew for each day, so names do not carry over from the day before.
            DayHolidays holidays;
            if (request.law == HolidayLaw::Current) {
                holidays = currentLawHolidays(request.country, walk.facts, day);
            } else if (const char* name = request.country == LawCountry::Japan
                                              ? japanHolidayName(walk.facts, day)
                                              : usHolidayName(walk.facts, day)) {
                // The 2007 rules give a day one name at most, so count is 0 or 1 on this path.
                holidays.names[holidays.count++] = name;
            }
            if (holidays.count > 0 &&
                !visit(context, walk.facts.year, walk.facts.month, day, holidays)) {
                return;
            }
        }
    }
}

std::string holidayNamesText(const DayHolidays& holidays) {
    std::string text;
    for (int i = 0; i < holidays.count; ++i) {
        text += i > 0 ? " and " : "";
        text += holidays.names[i];
    }
    return text;
}

int finishOutput(const char* command, std::FILE* out) {
    // Flushing first brings out a write error that was still waiting in the buffer; ferror adds
    // those from earlier writes.
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        std::fprintf(stderr, "moonleaf-tool %s: cannot write the output\n", command);
        return 1;
    }
    return 0;
}
