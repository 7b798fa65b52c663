// What the iCalendar commands and show share: their year options, reading the input file and
// writing the output, and the item's key as a settings export or a Wine prefix holds it.
#pragma once

#include "settings/holiday_file.h"
#include "tools/command_line.h"

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

// A year option given as digits only, 1 to 9999; false after a usage message.
bool readYearOption(const char* command, const char* option, const char* text, int& year);

// --from and --to, each when given (from and to keep their values otherwise); false after a
// usage message, also when FROM comes after TO.
bool readYearRange(const char* command, const char* fromText, const char* toText, int& from,
                   int& to);

// The whole file, or false after "moonleaf-tool COMMAND: cannot open 'PATH': reason".
bool readInputFile(const char* command, const char* path, std::string& bytes);

// Writes text to outPath, or to stdout when outPath is null; the exit status (0, or 1 after a
// message naming the file).
int writeToolOutput(const char* command, const std::string& text, const char* outPath);

// A text for one line of output: every control character (line breaks among them) a space.
std::string oneLine(std::string text);

// The days of the events of an iCalendar file, as import-ics takes them: every day each event
// covers up to its last year, each with the names (SUMMARY) of its events.
struct IcsDays {
    std::map<HolidayDate, std::vector<std::string>> days;
    std::string name;     // X-WR-CALNAME, else PRODID, else the file's name
    int timedLeftOut = 0; // timed events, unless timed
    int cancelledLeftOut = 0;
};

// Reads the iCalendar file at path and expands its events up to lastYear; timed events are
// taken on the date they start when timed is set. An event that repeats without end needs
// lastYearGiven. -1 when read, or the exit status after a message on stderr naming the file
// (1) or the option to give (kUsageError).
int readIcsDays(const char* command, const char* path, bool timed, int lastYear, bool lastYearGiven,
                IcsDays& out);
