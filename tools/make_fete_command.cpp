// moonleaf-tool make-fete: a holiday file of the current-law holidays of a range of years, in the
// item's own grammar, checked by the item's own holiday-file reader before it is written.
#include "settings/holiday_file.h"
#include "tools/holiday_request.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kCommand = "make-fete";

constexpr const char* kUsage =
    "usage: moonleaf-tool make-fete --country us|jp FROM [TO]\n"
    "\n"
    "Writes to stdout a holiday file (fete1.txt .. fete3.txt) of the holidays of the\n"
    "years FROM to TO (TO defaults to FROM) under the law in force in each year:\n"
    "Japan (jp) 2000 to 2099, the United States (us) 2000 to 2100. After a comment\n"
    "header comes one line per holiday day: the date as year-month-day and its names\n"
    "after //. The file is read back with the item's own reader first; nothing is\n"
    "written unless it yields exactly the listed dates.\n"
    "\n"
    "options:\n"
    "  --country us|jp   the country (required; either case: US, JP)\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n";

// Lines end as they do on the device, with a carriage return and a line feed.
constexpr const char* kLineEnd = "\r\n";

struct FeteFile {
    std::string text;
    std::vector<HolidayDate> dates;
};

void appendLine(std::string& text, const char* line) {
    text += line;
    text += kLineEnd;
}

// Every word of the header is a comment word to the reader: none starts with a digit or spells
// "format", so the one format word below it is the only word before the dates that counts.
void appendHeader(std::string& text, const HolidayRequest& request) {
    const bool japan = request.country == LawCountry::Japan;
    char line[160];
    std::snprintf(line, sizeof line,
                  "// Moonleaf holiday file: the %s of %s under the law in force in each year,",
                  japan ? "holidays" : "federal holidays", japan ? "Japan" : "the United States");
    appendLine(text, line);
    std::snprintf(
        line, sizeof line,
        "// years from=%d to=%d, made by \"moonleaf-tool make-fete --country %s FROM TO\"",
        request.from, request.to, japan ? "jp" : "us");
    appendLine(text, line);
    appendLine(text, "// from the current-law holiday tables of Moonleaf (make holiday-files).");
    appendLine(text,
               "// One line per holiday: its date as year-month-day, then its name after //.");
    appendLine(text,
               "// The next line makes the item read the dates that follow as year-month-day.");
    appendLine(text, "format=2");
}

bool appendHoliday(void* context, int year, int month, int day, const DayHolidays& holidays) {
    auto& file = *static_cast<FeteFile*>(context);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d // ", year, month, day);
    file.text += date + holidayNamesText(holidays) + kLineEnd;
    file.dates.push_back({year, month, day});
    return true;
}

} // namespace

int runMakeFeteCommand(int argc, char** argv) {
    HolidayRequest request;
    if (int status = readHolidayCommandLine(kCommand, kUsage, false, HolidayLaw::Current, argc,
                                            argv, request);
        status >= 0) {
        return status;
    }
    FeteFile file;
    appendHeader(file.text, request);
    forEachHoliday(request, appendHoliday, &file);
    if (holidayFileDates(file.text) != file.dates) {
        std::fputs("moonleaf-tool make-fete: the item's holiday-file reader does not read the "
                   "file as the listed dates; nothing written\n",
                   stderr);
        return 1;
    }
    std::fwrite(file.text.data(), 1, file.text.size(), stdout);
    return finishOutput(kCommand, stdout);
}
