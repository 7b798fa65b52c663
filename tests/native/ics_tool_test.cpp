// moonleaf-tool import-ics, export-ics and show, run as a user runs them: iCalendar files in
// and out (read back by a second, independent reader, python3-icalendar), device exports of
// the settings in, and what each command prints and exits with.
#include "tool_files.h"
#include "settings/holiday_file.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives a path and leaves making the file to the caller or to the command under test. The checks
// that nothing was written depend on this, since they look for a file that must not be there.
std::string scratch(const std::string& name) {
    return scratchIn("ics", name);
}

std::string fixture(const std::string& name, const std::string& bytes) {
    return fixtureIn("ics", name, bytes);
}

// A calendar of the given events, lines ended CR LF as the format asks.
std::string calendar(const std::string& events) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Calendar//EN\r\n";
    std::istringstream lines(events);
    // getline drops the LF, so the tests can write events with plain \n and each line gets its CR
    // LF here. Empty text yields no line at all, which makes calendar("") a well-formed calendar
    // without events.
    for (std::string line; std::getline(lines, line);) {
        text += line + "\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The text in lines must end with a \n of its own, or END:VEVENT would run on into the last
// property. Two events given the same uid belong together: the second, with a RECURRENCE-ID,
// replaces an instance of the first.
std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20240101T000000Z\n" + lines + "END:VEVENT\n";
}

// The day lines of a holiday file, without the header.
std::vector<std::string> dayLines(const std::string& file) {
    std::vector<std::string> days;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        // getline has taken the LF, so what must remain at the end is the CR. The check covers
        // header lines too, not just the days returned. EXPECT does not stop the function, hence
        // the same condition again before pop_back, which may not be called on an empty string.
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "not CR LF: " << line;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A day line starts with the year's digit, while the comment lines start with a slash and
        // the format=2 line with a letter, so the first character is enough to tell them apart.
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            days.push_back(line);
        }
    }
    return days;
}

// One successful import: the runner expects exit status 0 for each. The events are bare lines that
// the runner passes through calendar(), and err is the whole of standard error, so an empty err
// means the command must stay silent.
struct ImportCase {
    const char* what;
    std::string events;
    std::vector<std::string> options;
    std::vector<std::string> days;
    std::string err;
};

// Each case goes through the command line once and its output is checked twice: as text against
// the expected day lines, and through holidayFileDates against the dates in those lines. A case
// thus fails if the text looks right but would be read back as other dates.
TEST(ToolImportIcs, TakesTheDaysOfEveryKindOfEvent) {
    // DTEND is the first day after the event: 20251230 to 20260102 gives December 30 and 31 and
    // January 1. The yearly rule has COUNT=4, so 2023 to 2026; the EXDATE takes out 2024 and the
    // second event with UID y moves 2025 to May 5, which leaves three days. The two --timed events
    // are the same instant, 23:30 UTC being 00:30 in Berlin in winter, yet each lands on the date
    // written in its own zone.
    const std::vector<ImportCase> cases = {
        {"one day, and a multi-day event up to its DTEND",
         event("a", "DTSTART;VALUE=DATE:20250714\nSUMMARY:Fête nationale\n") +
             event("b", "DTSTART;VALUE=DATE:20251230\nDTEND;VALUE=DATE:20260102\n"
                        "SUMMARY:Winter break\n"),
         {},
         {"2025-07-14 // Fête nationale", "2025-12-30 // Winter break",
          "2025-12-31 // Winter break", "2026-01-01 // Winter break"},
         ""},
        {"a DURATION, and two events on one day joined",
         event("a", "DTSTART;VALUE=DATE:20250501\nDURATION:P2D\nSUMMARY:Fête du Travail\n") +
             event("b", "DTSTART;VALUE=DATE:20250502\nSUMMARY:Bridge day\n"),
         {},
         {"2025-05-01 // Fête du Travail", "2025-05-02 // Fête du Travail and Bridge day"},
         ""},
        {"a yearly RRULE with an EXDATE and a RECURRENCE-ID that moves one year's day",
         event("y", "DTSTART;VALUE=DATE:20230501\nRRULE:FREQ=YEARLY;COUNT=4\n"
                    "EXDATE;VALUE=DATE:20240501\nSUMMARY:May Day\n") +
             event("y", "RECURRENCE-ID;VALUE=DATE:20250501\nDTSTART;VALUE=DATE:20250505\n"
                        "SUMMARY:May Day (moved)\n"),
         {},
         {"2023-05-01 // May Day", "2025-05-05 // May Day (moved)", "2026-05-01 // May Day"},
         ""},
        {"RDATE, and a cancelled event",
         event("r", "DTSTART;VALUE=DATE:20240329\nRDATE;VALUE=DATE:20250418,20260403\n"
                    "SUMMARY:Good Friday\n") +
             event("c", "DTSTART;VALUE=DATE:20250101\nSTATUS:CANCELLED\nSUMMARY:Gone\n"),
         {},
         {"2024-03-29 // Good Friday", "2025-04-18 // Good Friday", "2026-04-03 // Good Friday"},
         "moonleaf-tool import-ics: 1 cancelled event left out\n"},
        {"timed events left out",
         event("t1", "DTSTART;TZID=Europe/Berlin:20250101T003000\nSUMMARY:Fireworks\n") +
             event("t2", "DTSTART:20241231T233000Z\nSUMMARY:Countdown\n") +
             event("d", "DTSTART;VALUE=DATE:20250101\nSUMMARY:New Year\n"),
         {},
         {"2025-01-01 // New Year"},
         "moonleaf-tool import-ics: 2 timed events left out: a holiday file holds whole days\n"},
        {"--timed: each at its start date in its own time zone, not in UTC",
         event("t1", "DTSTART;TZID=Europe/Berlin:20250101T003000\nSUMMARY:Fireworks\n") +
             event("t2", "DTSTART:20241231T233000Z\nSUMMARY:Countdown\n"),
         {"--timed"},
         {"2024-12-31 // Countdown", "2025-01-01 // Fireworks"},
         ""},
        {"a folded SUMMARY of several scripts, a line break in it kept on one line",
         event("f", "DTSTART;VALUE=DATE:20250211\nSUMMARY:建国記念の日 / Natio\n nal Foundation "
                    "Day\\nobserved\n"),
         {},
         {"2025-02-11 // 建国記念の日 / National Foundation Day observed"},
         ""},
        {"the years the item takes, 1900 to 2200",
         event("a", "DTSTART;VALUE=DATE:18991231\nDTEND;VALUE=DATE:19000102\nSUMMARY:Turn\n") +
             event("b", "DTSTART;VALUE=DATE:22001231\nDTEND;VALUE=DATE:22010102\nSUMMARY:End\n"),
         {},
         {"1900-01-01 // Turn", "2200-12-31 // End"},
         "moonleaf-tool import-ics: 2 days outside the years 1900 to 2200 left out: the item "
         "does not take them\n"},
        {"an endless RRULE runs to --to, from --from",
         event("e", "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=YEARLY\nSUMMARY:New Year\n"),
         {"--from", "2024", "--to", "2026"},
         {"2024-01-01 // New Year", "2025-01-01 // New Year", "2026-01-01 // New Year"},
         ""},
        {"a name that reads as no date keeps the file good",
         event("n", "DTSTART;VALUE=DATE:20251226\nSUMMARY:2. Weihnachtstag format\n"),
         {},
         {"2025-12-26 // 2. Weihnachtstag format"},
         ""},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fixture("case.ics", calendar(c.events));
        std::vector<std::string> args = {"import-ics"};
        // Options go between the command and the file, so a case lists just what differs from a
        // plain import.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path);
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(dayLines(run.out), c.days);
        // The item's own reader takes exactly those dates.
        std::vector<HolidayDate> expected;
        // Takes the numbers from fixed places in the line: in "2025-07-14 // ..." the year is
        // characters 0 to 3, the month 5 and 6, the day 8 and 9.
        for (const std::string& day : c.days) {
            expected.push_back({std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)),
                                std::stoi(day.substr(8, 2))});
        }
        // The whole output is handed over, header and names included. Digits in a name, such as
        // the 2 of "2. Weihnachtstag format", or in the header's years would show up here as extra
        // or changed dates if the reader took them for dates.
        EXPECT_EQ(holidayFileDates(run.out), expected);
    }
}

// No years are asked for, so the from and to in the header come from the days themselves: 2025
// from the first event, 2026 from the second. The source is named without its folder, which keeps
// the header the same wherever the calendar lies.
TEST(ToolImportIcs, NamesTheCalendarAndTheYearsInTheHeader) {
    const std::string path =
        fixture("named.ics", calendar("X-WR-CALNAME:Jours fériés en France\n" +
                                      event("a", "DTSTART;VALUE=DATE:20250714\nSUMMARY:Fête\n") +
                                      event("b", "DTSTART;VALUE=DATE:20261225\nSUMMARY:Noël\n")));
    const ToolRun run = runTool({"import-ics", path});
    EXPECT_EQ(run.status, 0);
    // Compares what stands before the format line, which must come after these four comment lines
    // and before the first date. If the format line were missing, find would give npos, substr
    // would return the whole output and the comparison would fail.
    EXPECT_EQ(run.out.substr(0, run.out.find("format=2")),
              "// Moonleaf holiday file: Jours fériés en France\r\n"
              "// years from=2025 to=2026, made by \"moonleaf-tool import-ics\" from named.ics\r\n"
              "// One line per day: its date as year-month-day, then its names after //.\r\n"
              "// The next line makes the item read the dates that follow as year-month-day.\r\n");
}

TEST(ToolImportIcs, ThePublishedGermanCalendarGivesTheShippedFile) {
    const std::string source = MOONLEAF_SOURCE_DIR "/resources/calendars/feiertage-deutschland";
    const std::string out = scratch("fete3.txt");
    const ToolRun run = runTool({"import-ics", "--out", out, source + ".ics"});
    EXPECT_EQ(run.status, 0);
    // With --out the holiday file goes to the path given and standard output stays empty; remarks
    // about events left out go to standard error in either case.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "moonleaf-tool import-ics: 1 timed event left out: a holiday file holds "
                       "whole days\n");
    EXPECT_EQ(readAll(out), readAll(source + ".txt")) << "make holiday-files remakes it";
    // The comparison above holds for two files that are equally wrong, for instance both empty.
    // The count of dates read back, 27, rules that out.
    EXPECT_EQ(holidayFileDates(readAll(out)).size(), 27U);
}

// Each case runs with an --out path that does not exist beforehand, and must end with the right
// status, the right start of the message and still no file at that path.
TEST(ToolImportIcs, SaysWhatIsWrongAndWritesNothing) {
    const std::string noEvents = fixture("empty.ics", calendar(""));
    const std::string notIcs = fixture("not.ics", "Date,Holiday\n2025-07-14,Fête\n");
    const std::string rejected =
        fixture("bad.ics", calendar(event("a", "DTSTART;VALUE=DATE:20250714\nSUMMARY:Fête\n") +
                                    "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:2025071\n:no name\n"
                                    "END:VEVENT\n"));
    // Has neither COUNT nor UNTIL, and the case gives no --to, so nothing bounds the rule. The
    // same kind of rule is accepted elsewhere in these tests once --to is given.
    const std::string endless = fixture(
        "endless.ics",
        calendar(event("e", "DTSTART;VALUE=DATE:20200101\nRRULE:FREQ=YEARLY\nSUMMARY:Day\n")));
    const std::string dateInName =
        fixture("date-name.ics", calendar(event("a", "DTSTART;VALUE=DATE:20251003\n"
                                                     "SUMMARY:Unity day (since 1990/10/3)\n")));
    // Every day of 1900-2200 under a long name: more than the item reads of a holiday file.
    const std::string tooLong =
        fixture("daily.ics", calendar(event("d", "DTSTART;VALUE=DATE:19000101\nRRULE:FREQ=DAILY\n"
                                                 "SUMMARY:" +
                                                     std::string(40, 'x') + "\n")));
    const std::string missing = scratch("no-such.ics");
    // Status 1 stands for input that cannot be used, 2 for a command line that must be changed,
    // which includes the endless rule because it asks for --to. Only the start of the message is
    // given, so that a system's error text or a usage hint may follow it.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
    };
    // The daily calendar overflows by a wide margin: 1900 to 2200 are 109938 days, and a line
    // takes 14 characters of date and slashes, 40 of name and 2 of line end, 56 bytes in all. That
    // is about 6.2 million bytes against the limit of 4194304. In the date-name case the quoted
    // word runs up to the next space, so it keeps its closing bracket.
    const std::vector<Case> cases = {
        {{"import-ics", noEvents},
         1,
         "moonleaf-tool import-ics: no all-day event in the years taken: nothing written\n"},
        {{"import-ics", notIcs},
         1,
         "moonleaf-tool import-ics: '" + notIcs + "' is not an iCalendar"},
        {{"import-ics", rejected},
         1,
         "moonleaf-tool import-ics: " + rejected +
             ":12: libical: Can't parse as DATE value in DTSTART property. Removing entire "
             "property: 2025071\n"
             "moonleaf-tool import-ics: " +
             rejected +
             ":13: libical: Got a data line, but could not find a property name or component "
             "begin tag: :no name\n"},
        {{"import-ics", endless},
         2,
         "moonleaf-tool import-ics: an event repeats without end; give --to YEAR for 'Day'"},
        {{"import-ics", dateInName},
         1,
         "moonleaf-tool import-ics: the name of 2025-10-03 holds '1990/10/3)', which the item's "
         "holiday-file reader takes as a date or a format; nothing written\n"},
        {{"import-ics", "--to", "2200", tooLong},
         1,
         "moonleaf-tool import-ics: the holiday file would take more than the first 4194304 bytes, "
         "which is all the item reads: take fewer years with --from and --to; nothing written\n"},
        {{"import-ics", missing},
         1,
         "moonleaf-tool import-ics: cannot open '" + missing + "': No such file"},
        {{"import-ics"}, 2, "moonleaf-tool import-ics: missing FILE.ics\n"},
        {{"import-ics", "--to", "20x5", noEvents},
         2,
         "moonleaf-tool import-ics: --to takes a year from 1 to 9999, not '20x5'"},
        {{"import-ics", "--from", "2026", "--to", "2025", noEvents},
         2,
         "moonleaf-tool import-ics: --from comes after --to"},
        {{"import-ics", "--colour", noEvents}, 2, "moonleaf-tool import-ics: unknown option"},
        {{"import-ics", noEvents, noEvents}, 2, "moonleaf-tool import-ics: unexpected argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const std::string out = scratch("out.txt");
        // A file left by an earlier case would make the check for a missing file fail, so the path
        // is cleared first. When there is nothing to remove, the failure of remove does not
        // matter.
        std::remove(out.c_str());
        std::vector<std::string> args = c.args;
        // Placed right after the command's name, ahead of the case's own options. For the case
        // that is the bare command, begin() + 1 is the end of the list and the insert still works,
        // so the missing FILE.ics is what gets reported.
        args.insert(args.begin() + 1, {"--out", out});
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
        // good() on a freshly opened stream tells whether the file could be opened, which serves
        // as the test that it exists.
        EXPECT_EQ(std::ifstream(out).good(), c.status == 0);
    }
    const ToolRun help = runTool({"import-ics", "--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match at the very start only, so this asks whether the help begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind("usage: moonleaf-tool import-ics", 0), 0U);
    const ToolRun list = runTool({"--help"});
    for (const char* command : {"import-ics", "export-ics", "show"}) {
        // The two blanks before and the one after pin the name to its place in the command list; a
        // mention such as "moonleaf-tool show" in running text has a single blank before it and
        // does not count.
        EXPECT_NE(list.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    }
}

// A registry editor's file as desktop editors save it "Unicode": UTF-16LE after its mark.
std::string utf16Reg(const std::string& utf8) {
    // Decodes UTF-8 to code points first and writes each as two bytes afterwards. The input must
    // be well-formed and stay at or below U+FFFF, because one character becomes exactly one 16-bit
    // unit.
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c = b;
        // The lead byte tells how many bytes follow it: from 0xF0 three, from 0xE0 two, from 0xC0
        // one, below that none.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The shifted mask keeps the lead byte's payload: 0x1F for one following byte, 0x0F for
        // two, 0x07 for three. Traced for 誕, bytes E8 AA 95: E8 gives 8, then 8 << 6 | 0x2A is
        // 0x22A, then 0x22A << 6 | 0x15 is 0x8A95, its code point.
        c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += 1 + extra;
        wide.push_back(static_cast<char16_t>(c));
    }
    std::string bytes = "\xFF\xFE";
    for (char16_t c : wide) {
        // Low byte first, as little-endian asks and as the mark FF FE announces: 0x8A95 is written
        // as 95 8A.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Left without its closing bracket on purpose of use: callers add "]" for the item's own key or a
// subkey such as "\customdate1\20252]".
constexpr const char* kItemKey = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf";

// Marks in three categories: one named in Japanese, one with an empty name, one without a name
// value; February's mask holds bits for days 29 to 32, which February 2025 does not have.
std::string threeCategoryExport() {
    const std::string key = kItemKey;
    // A month's subkey is the year followed by the month without padding, so 20252 is February
    // 2025 and 202512 December. Bit 0 of the mask is day 1: f0000011 marks days 1 and 5 and, with
    // its top four bits, 29 to 32; 40000000 is bit 30, day 31. The value 34,00 is the text "4" in
    // UTF-16. The key of another program in front must be passed over.
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"x\"=-\r\n\r\n" +
           key + "]\r\n\"hdcountry\"=hex(1):34,00\r\n\r\n" + key +
           "\\customdate1]\r\n\"cday1name\"=\"誕生日\"\r\n\r\n" + key +
           "\\customdate1\\20252]\r\n\"cday1DWORD\"=dword:f0000011\r\n\r\n" + key +
           "\\customdate2]\r\n\"cday2name\"=\"\"\r\n\r\n" + key +
           "\\customdate2\\202512]\r\n\"cday2DWORD\"=dword:40000000\r\n\r\n" + key +
           "\\customdate5\\20261]\r\n\"cday5DWORD\"=dword:00000001\r\n\r\n" + key +
           "\\customholiday1\\20255]\r\n\"cholidayday1DWORD\"=dword:00000002\r\n";
}

// The events of an iCalendar file as python3-icalendar reads them, one per line sorted:
// date, summary, categories, UID.
std::string readBackWithPython(const std::string& icsPath) {
    // The script asserts that each event lasts exactly one day, and decoding fails if DTSTART or
    // DTEND is missing, so a wrong length ends the script with an error. The rows are sorted,
    // which makes the result independent of the order of events in the file.
    const std::string script = fixture(
        "read_back.py",
        "import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "rows = []\n"
        "for e in cal.walk('VEVENT'):\n"
        "    start = e.decoded('DTSTART'); end = e.decoded('DTEND')\n"
        "    assert (end - start).days == 1, e\n"
        "    cats = e.get('CATEGORIES')\n"
        "    cats = ','.join(str(c) for c in cats.cats) if hasattr(cats, 'cats') else str(cats)\n"
        "    rows.append('%s|%s|%s|%s' % (start.isoformat(), e['SUMMARY'], cats, e['UID']))\n"
        "sys.stdout.buffer.write(('\\n'.join(sorted(rows)) + '\\n').encode('utf-8'))\n");
    // popen hands the command to a shell, so both paths are quoted.
    FILE* pipe = popen(
        ("/usr/bin/python3 " + shellQuoted(script) + " " + shellQuoted(icsPath)).c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while (pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    // pclose gives the script's exit status, which is not 0 after a failed assert or a parse
    // error. It is reached only with a pipe that was opened, and after reading to the end, so the
    // script is never cut off while writing.
    EXPECT_TRUE(pipe != nullptr && pclose(pipe) == 0) << "python3-icalendar did not read it";
    return out;
}

// Goes from a device export to a calendar, then through two readers: python3-icalendar for what
// other programs would see, and import-ics for the way back to a holiday file. It ends with the
// same export limited to a year and with holidays added.
TEST(ToolExportIcs, MarksOfThreeCategoriesReadBackByAnotherReader) {
    const std::string reg = fixture("device.reg", utf16Reg(threeCategoryExport()));
    const std::string out = scratch("custom-days.ics");
    const ToolRun run = runTool({"export-ics", "--out", out, reg});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string uid = "@moonleaf.items.today.microsoft.software";
    // An empty name and a missing one both become "Category" and the number of the customdate key,
    // 2 and 5 here. February yields days 1 and 5 and nothing for the bits beyond its end, and the
    // holiday mark of May 2 stays out because --holidays is not given.
    EXPECT_EQ(readBackWithPython(out),
              "2025-02-01|誕生日|誕生日|cday1-20250201" + uid + "\n" +
                  "2025-02-05|誕生日|誕生日|cday1-20250205" + uid + "\n" +
                  "2025-12-31|Category 2|Category 2|cday2-20251231" + uid + "\n" +
                  "2026-01-01|Category 5|Category 5|cday5-20260101" + uid + "\n");
    // import-ics takes the same days back, as a holiday file.
    const ToolRun imported = runTool({"import-ics", out});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(dayLines(imported.out),
              (std::vector<std::string>{"2025-02-01 // 誕生日", "2025-02-05 // 誕生日",
                                        "2025-12-31 // Category 2", "2026-01-01 // Category 5"}));
    // A second export names the same days with the same UIDs.
    const std::string again = scratch("again.ics");
    EXPECT_EQ(runTool({"export-ics", "--out", again, reg}).status, 0);
    // The UID is the last column of each row. It is built from the category's number and the date,
    // as in cday1-20250201, with nothing that changes from run to run.
    EXPECT_EQ(readBackWithPython(again), readBackWithPython(out));

    // The years asked for, and the days the holiday file gave (hdcountry 4).
    const ToolRun holidays = runTool(
        {"export-ics", "--from", "2025", "--to", "2025", "--holidays", reg}, shellQuoted(out));
    EXPECT_EQ(holidays.status, 0) << holidays.err;
    // The range drops January 1, 2026. May 2 now appears: customholiday1 holds 00000002 for
    // 2025-05, which is bit 1 and so day 2. This run has no --out; the calendar reaches the same
    // file through runTool's second argument and replaces the earlier one.
    EXPECT_EQ(readBackWithPython(out),
              "2025-02-01|誕生日|誕生日|cday1-20250201" + uid + "\n" +
                  "2025-02-05|誕生日|誕生日|cday1-20250205" + uid + "\n" +
                  "2025-05-02|Holiday|Holidays|holiday-20250502" + uid + "\n" +
                  "2025-12-31|Category 2|Category 2|cday2-20251231" + uid + "\n");
}

TEST(ToolExportIcs, TheHolidayRulesGoInUnderTheirNames) {
    const std::string key = kItemKey;
    // The text 31,00 is "1", the United States. The export holds no marked day, so whatever events
    // come out are made by the holiday rules.
    const std::string reg =
        fixture("us.reg", "REGEDIT4\r\n\r\n" + key + "]\r\n\"hdcountry\"=hex(1):31,00\r\n");
    const std::string out = scratch("us.ics");
    const ToolRun run = runTool({"export-ics", "--holidays", "--from", "2008", "--to", "2008", reg},
                                shellQuoted(out));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string events = readBackWithPython(out);
    // The fourth Thursday of November 2008 is the 27th, so this row shows a rule worked out for
    // the year asked for and not a fixed date.
    EXPECT_NE(events.find("2008-11-27|Thanksgiving Day|Holidays|holiday-20081127"),
              std::string::npos);
    // The read-back ends each event's row with one newline, so counting newlines counts events.
    EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 10) << "the ten of 2008";
    const ToolRun noRange = runTool({"export-ics", "--holidays", reg});
    // The same export without --from and --to is turned down with the status for wrong usage.
    EXPECT_EQ(noRange.status, 2);
}

TEST(ToolExportIcs, ReadsAWinePrefixAndSaysWhatIsWrong) {
    // Wine's own file: escaped backslashes, a time after the key, the 32-bit view of a 64-bit
    // prefix, a text written with Wine's escapes and hex continued on the next line.
    const std::string prefix = scratch("prefix");
    // The folder has to exist before the fixture below is written into it as system.reg.
    std::system(("mkdir -p " + shellQuoted(prefix)).c_str());
    // The mask continues over a line end: bytes 00,00,00,40 read low byte first are 0x40000000,
    // bit 30, so day 31 of 2025-03. In the name, \x00e9 is é and \" a quotation mark, which gives
    // Payé"day". The number after each key and the #time line must be skipped.
    fixture("prefix/system.reg",
            "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
            "[Software\\\\Wow6432Node\\\\Microsoft\\\\Today\\\\Items\\\\Moonleaf\\\\customdate3] "
            "1734567890\n#time=1db51a2b3c4d5e6\n\"cday3name\"=\"Pay\\x00e9\\\"day\\\"\"\n\n"
            "[Software\\\\Wow6432Node\\\\Microsoft\\\\Today\\\\Items\\\\Moonleaf\\\\customdate3"
            "\\\\20253] 1734567890\n\"cday3DWORD\"=hex(4):00,00,\\\n  00,40\n");
    const std::string out = scratch("prefix.ics");
    const ToolRun run = runTool({"export-ics", "--prefix", prefix}, shellQuoted(out));
    EXPECT_EQ(run.status, 0) << run.err;
    // The quotation marks must survive into the calendar as plain characters, in the summary and
    // in the category alike.
    EXPECT_EQ(readBackWithPython(out), "2025-03-31|Payé\"day\"|Payé\"day\"|cday3-20250331"
                                       "@moonleaf.items.today.microsoft.software\n");

    const std::string other =
        fixture("other.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n");
    const std::string broken = fixture("broken.reg", "REGEDIT4\r\n\r\n" + std::string(kItemKey) +
                                                         "]\r\n\"a\"=dword:12\r\n");
    // Unlike the import cases above, err is compared in full, including the hint to try --help
    // that follows a wrong command line.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {{"export-ics", other},
              1,
              "moonleaf-tool export-ics: '" + other +
                  "' holds no Moonleaf key "
                  "(HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf)\n"},
             {{"export-ics", broken},
              1,
              "moonleaf-tool export-ics: " + broken +
                  ":4: dword: takes eight hexadecimal digits\n"},
             {{"export-ics"},
              2,
              "moonleaf-tool export-ics: missing REGFILE or --prefix DIR\n"
              "Try 'moonleaf-tool export-ics --help'.\n"},
             {{"export-ics", "--prefix", prefix, other},
              2,
              "moonleaf-tool export-ics: give REGFILE or --prefix DIR, not both\n"
              "Try 'moonleaf-tool export-ics --help'.\n"},
             {{"show", other},
              1,
              "moonleaf-tool show: '" + other +
                  "' holds no Moonleaf key "
                  "(HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf)\n"},
         }) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.err, c.err);
        // A failed command must leave standard output empty, so that a user who redirects it does
        // not take an error text for a calendar.
        EXPECT_EQ(r.out, "");
    }
}

// Writes bytes the way hex values stand in a .reg file: two bytes of 0xFF become ff,ff.
std::string hexOf(const std::string& bytes) {
    std::string out;
    char byte[4];
    // Taken as unsigned char because a plain char may be negative, and 0xFF would then print as
    // ffffffff instead of ff. The longest piece is a comma and two digits, which with the closing
    // zero fills the four bytes of the buffer.
    for (unsigned char b : bytes) {
        std::snprintf(byte, sizeof byte, out.empty() ? "%02x" : ",%02x", b);
        out += byte;
    }
    return out;
}

// A line of show's output that starts with the value's name.
std::string lineOf(const std::string& out, const std::string& start) {
    // The newline in front ties the match to the start of a line, so the very first line of the
    // output cannot be found. Leading blanks in start matter: "smonday " finds the value's own
    // line, "  smonday: " the remark below it. The first match wins.
    const size_t at = out.find("\n" + start);
    if (at == std::string::npos) {
        // Names the missing start in place of a line, so the failed comparison says which line was
        // not there.
        return "(no line " + start + ")";
    }
    // For a last line without a newline find gives npos, and substr then simply takes the rest of
    // the text.
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// One export holds a value of the wrong type, size or range for many settings at once. show must
// still succeed without a word on standard error, and print for each what is stored, what the item
// makes of it and a remark where the two differ.
TEST(ToolShow, ExplainsHostileValuesLineByLine) {
    const std::string key = kItemKey;
    const std::string reg = fixture(
        "hostile.reg",
        "Windows Registry Editor Version 5.00\r\n\r\n" + key + "]\r\n" +
            "\"uilang\"=hex(1):\r\n"          // empty
            "\"hdcountry\"=hex(1):39\r\n"     // 1 byte
            "\"fonts\"=hex(1):37,00,38\r\n"   // 3 bytes
            "\"smonday\"=hex:31,00,30,00\r\n" // binary for a text
            "\"bkground\"=dword:00000032\r\n" // number for a text
            "\"nummondisp\"=hex(1):" +
            hexOf(std::string(1024, '\xFF')) + "\r\n" +
            "\"link\"=hex(1):31,00,00,00,30,00\r\n" // embedded null: "1", which the appointment
                                                    // group reads last as 1
            "\"heighttype\"=\"2\"\r\n"
            "\"heightvalue\"=dword:fffffffb\r\n" // -5
            "\"caledispxv\"=dword:80000000\r\n"  // INT_MIN
            "\"caledispyv\"=dword:7fffffff\r\n"  // INT_MAX
            "\"caledispxh\"=hex(4):01,02,03\r\n" // 3 bytes
            "\"caledispyh\"=\"12\"\r\n"          // text for a number
            "\"yoteihyotype\"=hex(4):" +
            hexOf(std::string(70 * 1024, '3')) + "\r\n" +
            "\"aligntype\"=\"123456789012\"\r\n"
            "\"oldsetting\"=dword:00000001\r\n\r\n" +
            key + "\\customdate2]\r\n\"cday2name\"=\"" + std::string(300, 'n') + "\"\r\n\r\n" +
            key + "\\customdate2\\20252]\r\n\"cday2DWORD\"=dword:ffffffff\r\n\r\n" + key +
            "\\customdate2\\2025]\r\n\r\n");
    const ToolRun run = runTool({"show", reg});
    // ASSERT and not EXPECT: without a successful run the long list of line comparisons below
    // would fail one by one and hide the cause.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string& out = run.out;
    struct Line {
        std::string start;
        std::string whole;
    };
    // Worked values: the text "12" is bytes 31 00 32 00, read as a number 0x00320031 or 3276849,
    // and 6 bytes long with its closing zero. fffffffb is -5 and is raised to 32. 70 * 1024 is
    // 71680 bytes, over the bound of 65536, so the value counts as absent. Twelve digits and a
    // closing zero make 26 bytes, of which nine digits are used. The full mask on 2025-02 shows
    // days 1 to 28 and reports the other bits.
    const std::vector<Line> lines = {
        {"uilang ",
         "uilang                 REG_SZ \"\", 0 bytes                   -> 1 (English texts)"},
        {"hdcountry ",
         "hdcountry              REG_SZ \"\", 1 bytes                   -> 2 (Japan)"},
        {"fonts ", "fonts                  REG_SZ \"7\", 3 bytes                  -> 7"},
        {"smonday ", "smonday                REG_BINARY \"10\", 4 bytes             -> on"},
        {"  smonday: ", "  smonday: stored as REG_BINARY, read as text all the same"},
        {"bkground ",
         "bkground               REG_DWORD \"2\", 4 bytes               -> 1 (rounded square)"},
        {"  nummondisp: ", "  nummondisp: cut: the item reads its first 9 characters"},
        {"link ", "link                   REG_SZ \"1\\u00000\", 6 bytes           -> 1 (a tap on a "
                  "date does nothing)"},
        {"  the item's height", "  the item's height: 32 pixels (heightvalue -5 held to 32..3000)"},
        {"caledispxv ",
         "caledispxv             REG_DWORD -2147483648 (0x80000000), 4 bytes -> -2147483648"},
        {"caledispyv ",
         "caledispyv             REG_DWORD 2147483647 (0x7FFFFFFF), 4 bytes -> 2147483647"},
        {"  caledispxv: ", "  caledispxv: placed at -1048576 (positions are held within 1048576 "
                           "pixels either way)"},
        {"  caledispyv: ", "  caledispyv: placed at 1048576 (positions are held within 1048576 "
                           "pixels either way)"},
        {"  caledispxh: ", "  caledispxh: shorter than 4 bytes: read zero-extended"},
        {"caledispyh ", "caledispyh             REG_SZ 3276849 (0x00320031), 6 bytes -> 3276849"},
        {"yoteihyotype ", "yoteihyotype           REG_DWORD of 71680 bytes             -> 1"},
        {"  yoteihyotype: ", "  yoteihyotype: over 65536 bytes: the item reads it as absent"},
        {"aligntype ",
         "aligntype              REG_SZ \"123456789012\", 26 bytes      -> 123456789"},
        {"  aligntype: ", "  aligntype: cut: the item reads its first 9 characters"},
        {"  ignored: oldsetting", "  ignored: oldsetting is no setting of the item"},
        {"  cut: ", "  cut: the item reads the first 255 characters of the name"},
        {"    2025-02: ", "    2025-02: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
                          "23 24 25 26 27 28"},
        {"    ignored: 2025-02",
         "    ignored: 2025-02 mask 0xFFFFFFFF has bits for days beyond its "
         "28 days"},
        {"    ignored: subkey", "    ignored: subkey 2025 is no month (year and month, as 20083)"},
    };
    for (const Line& line : lines) {
        // Compares the whole line, column padding included, so a change in show's layout has to be
        // made here as well.
        EXPECT_EQ(lineOf(out, line.start), line.whole);
    }
}

} // namespace

namespace {

// A case of import-ics on a calendar of a few lines: its exit status, its days, and what it
// says ("{file}" stands for the calendar's path). Lines of a calendar: 1-3 its header, then per
// event BEGIN:VEVENT, UID, DTSTAMP and the event's own lines.
struct FaultCase {
    const char* what;
    // The full text of the file, already passed through calendar(), and not bare event lines as in
    // ImportCase. This lets a case put properties of the calendar itself before the events.
    std::string calendar;
    std::vector<std::string> options;
    int status;
    // Looked at just when status is 0; a case that expects a refusal leaves it empty.
    std::vector<std::string> days;
    std::string err;
};

std::string withFile(std::string text, const std::string& path) {
    // Searches from the start again after each replacement until no mark is left, so a path that
    // itself contained "{file}" would never let the loop end. The 6 is the length of that mark.
    for (size_t at; (at = text.find("{file}")) != std::string::npos;) {
        text.replace(at, 6, path);
    }
    return text;
}

// Runs each case with --out and checks status, the full error text and the file. A case that fails
// must leave no file, and one that succeeds must leave exactly the expected days.
void runFaultCases(const std::vector<FaultCase>& cases) {
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fixture("case.ics", c.calendar);
        const std::string out = scratch("out.txt");
        // The cases share one output path, so the file of a successful case has to go before the
        // next one is checked for having written nothing.
        std::remove(out.c_str());
        std::vector<std::string> args = {"import-ics", "--out", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(path);
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, withFile(c.err, path));
        EXPECT_EQ(std::ifstream(out).good(), c.status == 0);
        if (c.status == 0) {
            EXPECT_EQ(dayLines(readAll(out)), c.days);
        }
    }
}

} // namespace

TEST(ToolImportIcs, PassesOverHarmlessLinesAndRefusesUnknownDays) {
    runFaultCases({
        {"empty LOCATION and DESCRIPTION, as exporters write them",
         calendar(event("a", "DTSTART;VALUE=DATE:20250101\nLOCATION:\nDESCRIPTION:\n"
                             "SUMMARY:New Year\n")),
         {},
         0,
         {"2025-01-01 // New Year"},
         "moonleaf-tool import-ics: {file}:8: passed over in LOCATION: libical: No value for "
         "LOCATION property. Removing entire property\n"
         "moonleaf-tool import-ics: {file}:9: passed over in DESCRIPTION: libical: No value for "
         "DESCRIPTION property. Removing entire property\n"},
        {"DTSTAMP as a date",
         calendar("BEGIN:VEVENT\nUID:a\nDTSTAMP;VALUE=DATE:20240101\n"
                  "DTSTART;VALUE=DATE:20250501\nSUMMARY:May Day\nEND:VEVENT\n"),
         {},
         0,
         {"2025-05-01 // May Day"},
         "moonleaf-tool import-ics: {file}:6: passed over in DTSTAMP: libical: Invalid VALUE "
         "type for property DTSTAMP: VALUE=DATE\n"},
        {"an empty RRULE: the event's one day",
         calendar(event("a", "DTSTART;VALUE=DATE:20251225\nRRULE:\nSUMMARY:Christmas\n")),
         {},
         0,
         {"2025-12-25 // Christmas"},
         "moonleaf-tool import-ics: {file}:8: passed over in RRULE: libical: No value for RRULE "
         "property. Removing entire property\n"},
        {"an empty DTSTART: the event's days are not known",
         calendar(event("a", "DTSTART;VALUE=DATE:\nSUMMARY:Lost\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: {file}:7: libical: No value for DTSTART property. Removing "
         "entire property:\n"
         "moonleaf-tool import-ics: {file}: the days of an event cannot be read; nothing "
         "written\n"},
        {"a rule libical cannot expand",
         calendar(event("a", "DTSTART;VALUE=DATE:20250101\nRRULE:FREQ=YEARLY;COUNT=2;BYMONTH=13\n"
                             "SUMMARY:Nowhen\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: {file}:8: libical cannot expand the RRULE of 'Nowhen'; "
         "nothing written\n"},
    });
}

TEST(ToolImportIcs, TakesEveryDayOfEveryRule) {
    // Days 1900-01-01 to 2200-12-31 of a daily rule from 1500.
    std::vector<std::string> everyDay;
    // The expected list is counted out here by the Gregorian rule and not taken from the tool:
    // 1900, 2100 and 2200 have no February 29, while 2000 has. That makes 301 * 365 + 73 = 109938
    // lines.
    for (int year = 1900; year <= 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int length =
                month == 2 ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28)
                : month == 4 || month == 6 || month == 9 || month == 11 ? 30
                                                                        : 31;
            for (int day = 1; day <= length; ++day) {
                char line[32];
                std::snprintf(line, sizeof line, "%04d-%02d-%02d // Day", year, month, day);
                everyDay.push_back(line);
            }
        }
    }
    std::vector<std::string> typoDays(everyDay.begin(),
                                      everyDay.begin() + (everyDay.size() - 170 * 365 - 41));
    for (std::string& day : typoDays) {
        // Character 14 is where the name starts, after ten characters of date and the four of " //
        // "; the 3 is the length of "Day".
        day.replace(14, 3, "Midsummer");
    }
    // DTSTART counts toward COUNT even when the rule does not produce it: Tuesday July 2 is the
    // first of three, then come Mondays 8 and 15. In the Easter case April 12, 2004 is the first,
    // April 13 the second and removed by the EXDATE, and 2005 the third. The typo event lasts two
    // thousand years and repeats yearly, so many instances cover the same day, yet its name must
    // stand there once. Hourly from 1990 passes a million instances after about 114 years, well
    // before 2200.
    runFaultCases({
        {"DTSTART that is not an instance of its rule is the first, counted by COUNT",
         calendar(event("w", "DTSTART;VALUE=DATE:20240702\nRRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3\n"
                             "SUMMARY:Mondays\n")),
         {},
         0,
         {"2024-07-02 // Mondays", "2024-07-08 // Mondays", "2024-07-15 // Mondays"},
         ""},
        {"a day moved by DTSTART on its day and an EXDATE for the rule's instance",
         calendar(event("e", "DTSTART;VALUE=DATE:20040412\n"
                             "RRULE:FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=13;COUNT=3\n"
                             "EXDATE;VALUE=DATE:20040413\nSUMMARY:Easter Monday\n")),
         {},
         0,
         {"2004-04-12 // Easter Monday", "2005-04-13 // Easter Monday"},
         ""},
        {"RANGE=THISANDFUTURE moves that instance and every later one",
         calendar(event("m", "DTSTART;VALUE=DATE:20200501\nRRULE:FREQ=YEARLY;COUNT=4\n"
                             "SUMMARY:Fair\n") +
                  event("m", "RECURRENCE-ID;RANGE=THISANDFUTURE;VALUE=DATE:20210501\n"
                             "DTSTART;VALUE=DATE:20210503\nSUMMARY:Fair (moved)\n")),
         {},
         0,
         {"2020-05-01 // Fair", "2021-05-03 // Fair (moved)", "2022-05-03 // Fair (moved)",
          "2023-05-03 // Fair (moved)"},
         ""},
        {"a daily rule from 1500: every day of the years taken, none cut",
         calendar(event("d", "DTSTART;VALUE=DATE:15000101\nRRULE:FREQ=DAILY\nSUMMARY:Day\n")),
         {"--from", "1900", "--to", "2200"},
         0,
         everyDay,
         ""},
        {"a typo year: an instance of two thousand years each year",
         calendar(event("t", "DTSTART;VALUE=DATE:00020625\nDTEND;VALUE=DATE:20020626\n"
                             "RRULE:FREQ=YEARLY\nSUMMARY:Midsummer\n")),
         {"--from", "1900", "--to", "2030"},
         0,
         typoDays,
         ""},
        {"a rule of more instances than are taken is refused by name",
         calendar(event("h", "DTSTART:19900101T000000Z\nRRULE:FREQ=HOURLY\nSUMMARY:Chime\n")),
         {"--timed", "--to", "2200"},
         1,
         {},
         "moonleaf-tool import-ics: {file}:8: 'Chime' repeats more than 1000000 times up to "
         "2200: give a nearer --to; nothing written\n"},
        {"DURATION in hours on an all-day event",
         calendar(event("p", "DTSTART;VALUE=DATE:20250301\nDURATION:PT48H\nSUMMARY:Fair\n")),
         {},
         0,
         {"2025-03-01 // Fair", "2025-03-02 // Fair"},
         ""},
    });
}

TEST(ToolImportIcs, TakesOutlooksAllDayEventsAndNeverWritesAnEmptyFile) {
    // A Windows zone name in quotation marks, as a parameter value; the calendar holds no
    // VTIMEZONE that would define it.
    const std::string zone = "DTSTART;TZID=\"W. Europe Standard Time\":";
    const std::string end = "DTEND;TZID=\"W. Europe Standard Time\":";
    // Two ways for an event with times to count as whole days without --timed: the
    // X-MICROSOFT-CDO-ALLDAYEVENT mark, or running from midnight to midnight. The end is again
    // outside the event: December 24 at 00:00 to December 26 at 00:00 gives the 24th and 25th. The
    // meeting from 9 to 10 is neither, and as nothing else is left the message points to --timed.
    runFaultCases({
        {"marked all-day",
         calendar(event("o", zone + "20260501T000000\n" + end +
                                 "20260502T000000\nX-MICROSOFT-CDO-ALLDAYEVENT:TRUE\n"
                                 "SUMMARY:Labour Day\n")),
         {},
         0,
         {"2026-05-01 // Labour Day"},
         ""},
        {"midnight to midnight two days later, unmarked",
         calendar(
             event("o", zone + "20261224T000000\n" + end + "20261226T000000\nSUMMARY:Holidays\n")),
         {},
         0,
         {"2026-12-24 // Holidays", "2026-12-25 // Holidays"},
         ""},
        {"timed events only: nothing written, and --timed named",
         calendar(event("t", "DTSTART:20260501T090000Z\nDTEND:20260501T100000Z\n"
                             "SUMMARY:Meeting\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: 1 timed event left out: a holiday file holds whole days\n"
         "moonleaf-tool import-ics: no all-day event in the years taken: nothing written (give "
         "--timed to take the timed events)\n"},
    });
    // The user's file stays as it was when nothing is made.
    const std::string path =
        fixture("timed.ics", calendar(event("t", "DTSTART:20260501T090000Z\nSUMMARY:Meeting\n")));
    const std::string kept = fixture("fete3.txt", "2026-01-01 // Kept\r\n");
    // The calendar has a timed event only, so the import fails. If --out were opened for writing
    // before the days are known, the kept file would be emptied and the next check would fail.
    EXPECT_EQ(runTool({"import-ics", "--out", kept, path}).status, 1);
    EXPECT_EQ(readAll(kept), "2026-01-01 // Kept\r\n");
}

TEST(ToolImportIcs, RefusesWrongDatesAndNamesThatReadAsDates) {
    runFaultCases({
        {"February 30",
         calendar(event("a", "DTSTART;VALUE=DATE:20240230\nSUMMARY:Nowhen\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: {file}:7: DTSTART 20240230 is no date (2024 has no 02-30); "
         "nothing written\n"},
        {"month 13 in an EXDATE",
         calendar(event("a", "DTSTART;VALUE=DATE:20240101\nRRULE:FREQ=YEARLY;COUNT=2\n"
                             "EXDATE;VALUE=DATE:20241301\nSUMMARY:Nowhen\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: {file}:9: EXDATE 20241301 is no date (2024 has no 13-01); "
         "nothing written\n"},
        {"a calendar name holding a date",
         calendar("X-WR-CALNAME:Holidays since 31.12.2024\n" +
                  event("a", "DTSTART;VALUE=DATE:20250101\nSUMMARY:New Year\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: the calendar's name holds '31.12.2024', which the item's "
         "holiday-file reader takes as a date or a format; nothing written\n"},
        {"a date after a full-width space",
         calendar(event("a", "DTSTART;VALUE=DATE:20250505\nSUMMARY:こどもの日\u30002025-05-06\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: the name of 2025-05-05 holds '2025-05-06', which the item's "
         "holiday-file reader takes as a date or a format; nothing written\n"},
        {"Latin-1 text read as Latin-1",
         calendar(event("a", "DTSTART;VALUE=DATE:20250714\nSUMMARY:F\xEAte nationale\n")),
         {},
         0,
         {"2025-07-14 // Fête nationale"},
         "moonleaf-tool import-ics: {file}:8: not UTF-8: the file is read as Latin-1\n"},
        {"UTF-8 mixed with bytes that are not",
         calendar(event("a", "DTSTART;VALUE=DATE:20250714\nSUMMARY:Fête\n") +
                  event("b", "DTSTART;VALUE=DATE:20250715\nSUMMARY:F\xEAte\n")),
         {},
         1,
         {},
         "moonleaf-tool import-ics: {file}:14: bytes that are not UTF-8 in a file that is UTF-8 "
         "elsewhere; nothing written\n"},
    });
    // The calendar's name: X-WR-CALNAME, else the file's name, never the producing program.
    const std::string path =
        fixture("feiertage.ics", calendar(event("a", "DTSTART;VALUE=DATE:20250101\nSUMMARY:N\n")));
    const ToolRun run = runTool({"import-ics", path});
    EXPECT_EQ(run.status, 0);
    // The first line alone is compared. The calendar carries a PRODID but no X-WR-CALNAME, so the
    // file's own name must appear.
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), "// Moonleaf holiday file: feiertage.ics");
}

TEST(ToolCommands, RefuseInputsThatAreNoFileOrTooLarge) {
    const std::string fifoPrefix = scratch("fifo-prefix");
    std::filesystem::create_directories(fifoPrefix);
    // Opening a pipe that has no writer waits without end, so the command has to look at what kind
    // of file it has before reading. If it did not, this test would hang and not fail.
    ASSERT_EQ(::mkfifo((fifoPrefix + "/system.reg").c_str(), 0600), 0);
    // Sparse files a byte over each bound: no disk is used for them.
    const std::string bigIcs = scratch("big.ics");
    const std::string bigReg = scratch("big.reg");
    // resize_file works on a file that exists, so both are first created empty.
    std::ofstream(bigIcs).close();
    std::ofstream(bigReg).close();
    // 16 * 1024 * 1024 + 1 is 16777217, one byte over what import-ics reads; the registry file
    // below gets 67108865, one over its bound of 67108864. Both numbers appear in the expected
    // messages.
    std::filesystem::resize_file(bigIcs, 16 * 1024 * 1024 + 1);
    std::filesystem::resize_file(bigReg, 64 * 1024 * 1024 + 1);
    // The empty name gives the scratch folder itself, a path that exists but is a directory.
    const std::string folder = scratch("");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // /dev/zero never ends, so a command that read first and measured later would not come back
    // from it. The --prefix case shows that system.reg inside a prefix gets the same check as a
    // file named directly.
    for (const Case& c : std::vector<Case>{
             {{"import-ics", "/dev/zero"},
              "moonleaf-tool import-ics: '/dev/zero' is a device or a pipe, not a file that can be "
              "read\n"},
             {{"import-ics", folder},
              "moonleaf-tool import-ics: '" + folder +
                  "' is a directory, not a file that can be "
                  "read\n"},
             {{"import-ics", bigIcs},
              "moonleaf-tool import-ics: '" + bigIcs +
                  "' holds 16777217 bytes, more than the 16777216 bytes this command reads\n"},
             {{"show", "/dev/zero"},
              "moonleaf-tool show: '/dev/zero' is a device or a pipe, not a file that can be "
              "read\n"},
             {{"show", "--prefix", fifoPrefix},
              "moonleaf-tool show: '" + fifoPrefix +
                  "/system.reg' is a device or a pipe, not a file that can be read\n"},
             {{"export-ics", bigReg},
              "moonleaf-tool export-ics: '" + bigReg +
                  "' holds 67108865 bytes, more than the 67108864 bytes this command reads\n"},
         }) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, 1) << c.args.back();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// A comma separates values in CATEGORIES, so one in a category's name must be written escaped or
// the name falls apart into two. The name used here also holds a semicolon and a backslash, the
// other characters that TEXT escapes.
TEST(ToolExportIcs, CategoriesAreOneTextAndNoDayWritesNothing) {
    const std::string key = kItemKey;
    const std::string reg = fixture(
        "device.reg", "REGEDIT4\r\n\r\n" + key +
                          "\\customdate3]\r\n\"cday3name\"=\"Work, "
                          "meetings; calls \\\\ more\"\r\n\r\n" +
                          key + "\\customdate3\\20253]\r\n\"cday3DWORD\"=dword:00000004\r\n");
    const std::string out = scratch("work.ics");
    const ToolRun run = runTool({"export-ics", "--out", out, reg});
    EXPECT_EQ(run.status, 0) << run.err;
    // The categories as RFC 5545 lists them: split at each comma not escaped, each value then
    // unescaped as TEXT (python3-icalendar's own CATEGORIES reading splits at every comma).
    const std::string script =
        fixture("categories.py",
                "import re, sys\n"
                "from icalendar.parser import Contentlines\n"
                "from icalendar.prop import vText\n"
                "for line in Contentlines.from_ical(open(sys.argv[1], encoding='utf-8').read()):\n"
                "    if line.startswith('CATEGORIES'):\n"
                "        value = line.split(':', 1)[1]\n"
                "        for part in re.split(r'(?<!\\\\),', value):\n"
                "            print('[%s]' % vText.from_ical(part))\n");
    FILE* pipe =
        popen(("/usr/bin/python3 " + shellQuoted(script) + " " + shellQuoted(out)).c_str(), "r");
    // Stops here on a null pipe, which fread below could not take.
    ASSERT_NE(pipe, nullptr);
    std::string categories;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        categories.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0);
    // The script prints each category in brackets on a line of its own. A comma left unescaped
    // would give two lines, and a wrong escape would show inside the brackets.
    EXPECT_EQ(categories, "[Work, meetings; calls \\ more]\n");
    EXPECT_NE(readBackWithPython(out).find("|Work, meetings; calls \\ more|"), std::string::npos);

    const std::string empty =
        fixture("empty.reg", "REGEDIT4\r\n\r\n" + key + "]\r\n\"hdcountry\"=dword:00000003\r\n");
    const std::string nothing = scratch("nothing.ics");
    // Two ways to have no day: an export without any customdate key, and one whose single mark,
    // bit 2 of 2025-03 and so March 3, 2025, lies before --from 2026. Neither may create the file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export-ics", "--out", nothing, empty},
          std::vector<std::string>{"export-ics", "--out", nothing, "--from", "2026", reg}}) {
        const ToolRun none = runTool(args);
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err.rfind("moonleaf-tool export-ics: no marked day", 0), 0U) << none.err;
        EXPECT_FALSE(std::ifstream(nothing).good());
    }
}

TEST(ToolShow, FoldsNameCaseAndSaysHowAMaskIsRead) {
    const std::string key = kItemKey;
    const std::string reg = fixture(
        "case.reg", "REGEDIT4\r\n\r\n" + key +
                        "]\r\n\"HDCOUNTRY\"=\"1\"\r\n"
                        "\"TdClrD\"=dword:00336699\r\n\r\n" +
                        key + "\\customdate1\\20252]\r\n\"cday1DWORD\"=\"1\"\r\n\r\n" + key +
                        "\\customdate1\\20253]\r\n\"cday1DWORD\"=hex(4):01,02,03\r\n\r\n" + key +
                        "\\customdate1\\20254]\r\n\"CDAY1dword\"=hex(4):01,00,00,00,05\r\n");
    const ToolRun run = runTool({"show", reg});
    ASSERT_EQ(run.status, 0) << run.err;
    // A name that differs in case alone is the same setting, so it must not be listed among those
    // the item ignores.
    EXPECT_EQ(run.out.find("ignored: HDCOUNTRY"), std::string::npos);
    EXPECT_EQ(run.out.find("ignored: TdClrD"), std::string::npos);
    // The mask given as text "1" is bytes 31 00 00 00, or 0x31 with bits 0, 4 and 5, hence days 1,
    // 5 and 6 of 2025-02. The five-byte mask uses its first four bytes, 1, hence day 1 of 2025-04.
    // A colour keeps red in its lowest byte, so 0x00336699 is shown as #996633.
    for (const std::string& line : {
             std::string("hdcountry              REG_SZ \"1\", 4 bytes                  -> 1 "
                         "(United States)"),
             std::string("  hdcountry: stored as \"HDCOUNTRY\", the same name to the registry, "
                         "which ignores case"),
             std::string("tdclrd                 REG_DWORD 3368601 (0x00336699), 4 bytes -> "
                         "colour #996633 (0x00336699)"),
             std::string("    2025-02: 1 5 6"),
             std::string("    cday1DWORD: REG_SZ of 4 bytes, not a 4-byte REG_DWORD: the item "
                         "reads its first 4 bytes as the mask"),
             std::string("    cday1DWORD: REG_DWORD of 3 bytes, not a 4-byte REG_DWORD: the item "
                         "reads its bytes zero-extended as the mask"),
             std::string("    2025-04: 1"),
             std::string("    cday1DWORD: stored as \"CDAY1dword\", the same name to the "
                         "registry, which ignores case"),
             std::string("    cday1DWORD: REG_DWORD of 5 bytes, not a 4-byte REG_DWORD: the item "
                         "reads its first 4 bytes as the mask"),
         }) {
        // The newlines on both sides demand the complete line, so a longer one that merely
        // contains the text does not pass. The order of the lines is not checked.
        EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos) << line;
    }
}
