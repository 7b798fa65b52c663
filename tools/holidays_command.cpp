// moonleaf-tool holidays: every holiday of a range of years under the built-in rules of 2007 or
// under the law in force in each year.
#include "tools/holiday_request.h"
#include "tools/tool_commands.h"

#include <cstdio>

namespace {

// Stands in the messages of both the command line reader and finishOutput, so the two name the
// command alike.
constexpr const char* kCommand = "holidays";

constexpr const char* kUsage =
    "usage: moonleaf-tool holidays --country us|jp [--law 2007|current] FROM [TO]\n"
    "\n"
    "Prints every holiday of the years FROM to TO (TO defaults to FROM) of the\n"
    "United States (us) or Japan (jp), one day per line in date order: the date as\n"
    "YYYY-MM-DD, a tab, and the names of its holidays (\"A and B\" when two fall on\n"
    "one day).\n"
    "\n"
    "options:\n"
    "  --country us|jp      the country (required; either case: US, JP)\n"
    "  --law 2007|current   2007 (the default): the item's built-in rules, as they\n"
    "                       were in 2007, years 1 to 9999, each day under the name\n"
    "                       of the first rule that makes it a holiday;\n"
    "                       current: the law in force in each year, years 2000 to\n"
    "                       2099 (jp) or 2000 to 2100 (us), the rules of the\n"
    "                       shipped holiday files\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n";

// The visitor for forEachHoliday; it needs no context because it prints to stdout. The padding
// keeps the columns fixed: 4 July of the year 987 comes out as "0987-07-04".
bool printHoliday(void*, int year, int month, int day, const DayHolidays& holidays) {
    std::printf("%04d-%02d-%02d\t%s\n", year, month, day, holidayNamesText(holidays).c_str());
    // False once stdout has failed, so a closed pipe ends the walk instead of running through the
    // remaining years. Output may be buffered, so the failure can show some lines late.
    return std::ferror(stdout) == 0;
}

} // namespace

int runHolidaysCommand(int argc, char** argv) {
    HolidayRequest request;
    if (int status = readHolidayCommandLine(kCommand, kUsage, true, HolidayLaw::Rules2007, argc,
                                            argv, request);
        status >= 0) {
        return status;
    }
    forEachHoliday(request, printHoliday, nullptr);
    // Reached also when printHoliday stopped the walk, which is how a write error becomes a
    // message and the exit status 1.
    return finishOutput(kCommand, stdout);
}
