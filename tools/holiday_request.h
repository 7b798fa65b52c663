// What the holidays and make-fete commands share: the command line that names a country, the
// rules and a range of years, its errors, and the walk over the holidays it asks for.
#pragma once

#include "calendar/current_law.h"

#include <cstdio>
#include <string>

enum class HolidayLaw {
    Rules2007, // the item's built-in rules, as they were in 2007
    Current,   // the law in force in each year
};

struct HolidayRequest {
    LawCountry country = LawCountry::Japan;
    HolidayLaw law = HolidayLaw::Rules2007;
    int from = 0;
    int to = 0;
};

// Reads "--country us|jp [--law 2007|current] FROM [TO]" (TO defaults to FROM) from the command
// line of command (argv[0] is its name); takesLaw says whether --law is an option of it, and law
// is the rules used without one. Returns -1 for a request, which the command carries out, or
// the exit status: 0 after the command's help (usage) or the version, kUsageError after a
// message on stderr ("moonleaf-tool COMMAND: ...").
int readHolidayCommandLine(const char* command, const char* usage, bool takesLaw, HolidayLaw law,
                           int argc, char** argv, HolidayRequest& request);

// Each holiday day of the request in date order, with its names; false from the visitor stops
// the walk.
using HolidayVisitor = bool (*)(void* context, int year, int month, int day,
                                const DayHolidays& holidays);
void forEachHoliday(const HolidayRequest& request, HolidayVisitor visit, void* context);

// The names of a day's holidays on one line: "A", or "A and B".
std::string holidayNamesText(const DayHolidays& holidays);

// Prints "moonleaf-tool COMMAND: cannot write the output" when the output stream failed on the
// way or cannot be flushed; returns the exit status (0, or 1 on failure).
int finishOutput(const char* command, std::FILE* out);
