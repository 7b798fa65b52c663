// Fuzzing the iCalendar import: any bytes, taken as import-ics takes a calendar file, timed
// events included, in the years 2020 to 2030. A holiday file made must list days, all within the
// item's years, and read back with the item's own reader as the days it lists.
#include "settings/holiday_file.h"
#include "tools/ics_import.h"

#include <libical/ical.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* const messages = std::fopen("/dev/null", "w");
    CalendarImportRequest request;
    request.path = "fuzz.ics";
    request.fromText = "2020";
    request.from = 2020;
    request.toText = "2030";
    request.to = 2030;
    request.timed = true;
    std::string text;
    const int status = importCalendarText(
        std::string_view(reinterpret_cast<const char*>(data), size), request, text, messages);
    // The parser keeps the texts it hands out in a ring of buffers that outlives the call; given
    // back after each input, every input frees what it allocated, so that an input that does not
    // is one that leaks, and only such an input is searched for leaks.
    icalmemory_free_ring();
    if (status != 0) {
        return 0;
    }
    const std::vector<HolidayDate> dates = holidayFileDates(text);
    if (dates.empty()) {
        std::abort();
    }
    for (const HolidayDate& date : dates) {
        if (date.year < 2020 || date.year > 2030) {
            std::abort();
        }
    }
    return 0;
}
