// The holiday file of an iCalendar file's days: libical parses the bytes and the events'
// recurrences are expanded into the days the item takes (1900 to 2200), each day with the
// names of its events; the text made is checked by the item's own holiday-file reader.
#pragma once

#include "calendar/dates.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct CalendarImportRequest {
    const char* path = "";          // the file's name, in the messages and the header
    const char* fromText = nullptr; // --from as given, or null: the first year of the events
    const char* toText = nullptr;   // --to as given, or null: the last year of the events
    int from = 1;
    int to = 9999;
    bool timed = false; // timed events taken on the date they start, in their own time zone
    const char* command = "import-ics"; // the command named in the messages
};

// The file as UTF-8 for libical: as it is, less a UTF-8 signature, or, when no character of it
// is UTF-8 beyond ASCII, read as Latin-1 (the form of older exporters), which is told in
// messages. A file that mixes UTF-8 with bytes that are not is refused, false after its message:
// no one reading would give its names right.
bool calendarAsUtf8(std::string_view bytes, const char* path, std::string& utf8,
                    std::FILE* messages);

// The days of a calendar's events within request.from .. request.to, each once and in order,
// for the commands that mark days (import-marks) rather than write a holiday file.
struct CalendarDays {
    std::vector<CalendarDate> days;
    std::string name;     // X-WR-CALNAME, else the file's name
    int timedLeftOut = 0; // timed events, unless timed
    int cancelledLeftOut = 0;
};

// The exit status, as importCalendarText gives it (an empty result is 0 here: the caller says
// what it had to make).
int importCalendarDays(std::string_view bytes, const CalendarImportRequest& request,
                       CalendarDays& out, std::FILE* messages);

// The exit status: 0 with the holiday file's text in text, 1 when the file cannot be taken or
// gives no day, kUsageError when an event repeats without end and no --to was given. Every
// message (what was passed over or left out, and why nothing is made) goes to messages, one
// line each, "moonleaf-tool import-ics: ...".
int importCalendarText(std::string_view bytes, const CalendarImportRequest& request,
                       std::string& text, std::FILE* messages);
