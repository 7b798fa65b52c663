// moonleaf-tool import-ics: a holiday file (fete1.txt .. fete3.txt) from an iCalendar file, the
// form in which holiday calendars of every country are published.
#include "tools/ics_common.h"
#include "tools/ics_import.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kCommand = "import-ics";

constexpr const char* kUsage =
    "usage: moonleaf-tool import-ics [--from YEAR] [--to YEAR] [--timed] [--out FILE] FILE.ics\n"
    "\n"
    "Writes a holiday file (fete1.txt .. fete3.txt) of the all-day events of an iCalendar\n"
    "file (RFC 5545), such as the holiday calendars that governments and calendar services\n"
    "publish: a comment header naming the calendar and the years, format=2, then one line\n"
    "per day, 'YYYY-MM-DD // names' (the names of a day's events joined by ' and ').\n"
    "An event covers each day from its DTSTART up to, not including, its DTEND (or for its\n"
    "DURATION; one day when it has neither); RRULE, RDATE, EXDATE and RECURRENCE-ID are\n"
    "expanded, DTSTART always the first instance. An event from midnight to midnight in its\n"
    "zone, or marked X-MICROSOFT-CDO-ALLDAYEVENT:TRUE, is an all-day event. Cancelled\n"
    "events are left out, and timed events unless --timed; days outside the years 1900 to\n"
    "2200, which the item does not take, are left out with a count on stderr. A line that\n"
    "libical cannot take is passed over with a note when it gives no event's days, and\n"
    "refuses the file when it does. Text that is not UTF-8 is read as Latin-1 (a file that\n"
    "mixes the two is refused). The file is read back with the item's own reader first;\n"
    "nothing is written unless it yields exactly the listed days, at least one. FILE.ics\n"
    "may hold at most 16 MiB.\n"
    "\n"
    "options:\n"
    "  --from YEAR   the first year to take (default: the first year of the events)\n"
    "  --to YEAR     the last year to take (default: the last year of the events; required\n"
    "                when an event repeats without end)\n"
    "  --timed       take each timed event on the date it starts, in its own time zone\n"
    "  --out FILE    write the holiday file to FILE (default: stdout)\n"
    "  -h, --help    show this help and exit\n"
    "  -V, --version show the version and exit\n";

} // namespace

int runImportIcsCommand(int argc, char** argv) {
    bool timed = false;
    ToolOption options[] = {{"--timed", nullptr, &timed}};
    std::vector<const char*> operands;
    YearFileOptions years;
    if (int status =
            readYearFileCommandLine(kCommand, kUsage, options, 1, argc, argv, operands, years);
        status >= 0) {
        return status;
    }
    if (operands.empty()) {
        return toolUsageError(kCommand, "missing FILE.ics");
    }
    CalendarImportRequest request;
    request.path = operands[0];
    request.fromText = years.fromText;
    request.toText = years.toText;
    request.from = years.from;
    request.to = years.to;
    request.timed = timed;
    std::string bytes;
    if (!readInputFile(kCommand, request.path, bytes, kMaxCalendarFileBytes)) {
        return 1;
    }
    std::string text;
    if (int status = importCalendarText(bytes, request, text, stderr); status != 0) {
        return status;
    }
    return writeToolOutput(kCommand, text, years.outPath);
}
