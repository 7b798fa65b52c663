// moonleaf-tool import-ics: a holiday file (fete1.txt .. fete3.txt) from an iCalendar file, the
// form in which holiday calendars of every country are published. libical parses the file and
// expands its recurrences; the file written is checked by the item's own holiday-file reader.
#include "calendar/dates.h"
#include "calendar/user_file.h"
#include "settings/holiday_file.h"
#include "tools/ics_common.h"
#include "tools/tool_commands.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns the events of an iCalendar file into a map from day to event names, then writes that map
// as dated text lines. runImportIcsCommand reads the options and calls readIcsDays, which parses
// the bytes, refuses bad input and lets importCalendar and importEvent fill one shared IcsDays.
// The command then narrows the days to the years wanted, builds the text with holidayFileText and
// has holidayFileDates read it back before it is written. The parsed tree belongs to readIcsDays,
// so whatever outlives that call is copied out as dates and strings. Steps that may end the
// command return an exit status, or a negative number to go on.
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
    "expanded. Cancelled events are left out, and timed events unless --timed; days outside\n"
    "the years 1900 to 2200, which the item does not take, are left out with a count on\n"
    "stderr. The file is read back with the item's own reader first; nothing is written\n"
    "unless it yields exactly the listed days.\n"
    "\n"
    "options:\n"
    "  --from YEAR   the first year to take (default: the first year of the events)\n"
    "  --to YEAR     the last year to take (default: the last year of the events; required\n"
    "                when an event repeats without end)\n"
    "  --timed       take each timed event on the date it starts, in its own time zone\n"
    "  --out FILE    write the holiday file to FILE (default: stdout)\n"
    "  -h, --help    show this help and exit\n"
    "  -V, --version show the version and exit\n";

// Both years are included. They are also spelled out as digits in kUsage and in the left-out
// messages of runImportIcsCommand, which must change with them.
constexpr int kFirstItemYear = 1900;
constexpr int kLastItemYear = 2200;
// Bounds on what one event may add: instances of its rule, days of one instance.
constexpr int kMaxInstances = 200000;
// 366 * 400 = 146400 days, which keeps the day-by-day walks in daysBetween and importEvent finite
// when an event's DTEND or DURATION is absurdly far away.
constexpr int kMaxEventDays = 366 * 400;

// The years to take, both ends included. The defaults span all four-digit years, so without --from
// and --to only the events themselves set the limits.
struct ImportRange {
    int from = 1;
    int to = 9999;
};

// Takes the fields as they stand, with no time zone conversion, so a timed event stays on the date
// written in its own zone.
HolidayDate dateOf(const icaltimetype& time) {
    return {time.year, time.month, time.day};
}

// Carries over month and year ends: 2024-02-28 gives 2024-02-29, then 2024-03-01, and 2023-12-31
// gives 2024-01-01.
HolidayDate nextDay(HolidayDate date) {
    if (++date.day > daysInMonth(date.year, date.month)) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

// Days from a to b, a before b, counted up to the limit.
int daysBetween(HolidayDate a, HolidayDate b, int limit) {
    int count = 0;
    // When b is not after a the loop never runs and the result is 0, which eventDayCount raises to
    // one day.
    while (a < b && count < limit) {
        a = nextDay(a);
        ++count;
    }
    return count;
}

// The days an all-day event covers: to DTEND (not included), or its DURATION, or one.
int eventDayCount(icalcomponent* event, const icaltimetype& start) {
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype endTime = icalproperty_get_dtend(end);
        if (!icaltime_is_null_time(endTime)) {
            return std::max(1, daysBetween(dateOf(start), dateOf(endTime), kMaxEventDays));
        }
    }
    if (icalproperty* length = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype duration = icalproperty_get_duration(length);
        if (!duration.is_neg) {
            // Only weeks and days count, as the event is a whole-day one: P1W gives 7. The sum is
            // made in long and clamped before it is narrowed to int.
            const long days = static_cast<long>(duration.weeks) * 7 + duration.days;
            return static_cast<int>(std::clamp<long>(days, 1, kMaxEventDays));
        }
    }
    return 1;
}

// Tells whether an EXDATE or RECURRENCE-ID names a given instance. If either side is a plain date,
// only the calendar day is compared, so a date-only EXDATE removes a timed instance of that day.
// Two timed values must be the same moment.
bool sameStart(const icaltimetype& a, const icaltimetype& b) {
    if (a.is_date || b.is_date) {
        return dateOf(a) == dateOf(b);
    }
    return icaltime_compare(a, b) == 0;
}

// A rule ends by COUNT or by UNTIL; libical gives a count of 0 and a null time when they are
// absent. One open rule among several is enough for true.
bool repeatsWithoutEnd(icalcomponent* event) {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.count == 0 && icaltime_is_null_time(rule.until)) {
            return true;
        }
    }
    return false;
}

// The starts of an event's instances up to the last year of the range: DTSTART and its RRULEs,
// its RDATEs, less its EXDATEs and the instances that another component overrides.
std::vector<icaltimetype> instanceStarts(icalcomponent* event, const icaltimetype& start,
                                         int lastYear,
                                         const std::vector<icaltimetype>& overridden) {
    std::vector<icaltimetype> starts;
    bool ruled = false;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        ruled = true;
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
        if (it == nullptr) {
            continue;
        }
        // The iterator gives starts in ascending order, so the first one past lastYear ends the
        // walk; this is what stops a rule without end. The size test covers all rules of the event
        // together: a daily rule reaches 200000 starts after about 547 years.
        for (icaltimetype t = icalrecur_iterator_next(it);
             !icaltime_is_null_time(t) && t.year <= lastYear &&
             starts.size() < static_cast<std::size_t>(kMaxInstances);
             t = icalrecur_iterator_next(it)) {
            starts.push_back(t);
        }
        icalrecur_iterator_free(it);
    }
    // Without an RRULE the single instance is DTSTART itself; with one, the starts come from the
    // iterator, which was given DTSTART as its origin.
    if (!ruled) {
        starts.push_back(start);
    }
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        // An RDATE holds either a time or a period. For a period only its start is used, since
        // importEvent gives every instance the same number of days. No year limit is applied here;
        // importEvent drops days past lastYear.
        const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (!icaltime_is_null_time(t)) {
            starts.push_back(t);
        }
    }
    std::vector<icaltimetype> excluded = overridden;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        excluded.push_back(icalproperty_get_exdate(p));
    }
    // Exclusion comes last so that it also removes starts that came from an RDATE.
    std::erase_if(starts, [&](const icaltimetype& t) {
        return std::any_of(excluded.begin(), excluded.end(),
                           [&](const icaltimetype& x) { return sameStart(t, x); });
    });
    return starts;
}

// Keeps the names of a day in the order they were first met, each once, so that two calendars or
// rules giving the same holiday do not repeat it in the line.
void addName(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    }
}

// Adds the days of one VEVENT to imported, or counts why it was left out. An event without DTSTART
// is passed over without being counted.
void importEvent(icalcomponent* event, const std::vector<icaltimetype>& overridden, bool timed,
                 int lastYear, IcsDays& imported) {
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start)) {
        return;
    }
    // Tested before the timed case, so a cancelled timed event is counted once, as cancelled.
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        ++imported.cancelledLeftOut;
        return;
    }
    if (!start.is_date && !timed) {
        ++imported.timedLeftOut;
        return;
    }
    const char* summary = icalcomponent_get_summary(event);
    const std::string name = oneLine(summary != nullptr ? summary : "");
    // A timed event marks only the date it starts on, however long it lasts: 22:00 to 02:00 gives
    // one day.
    const int dayCount = start.is_date ? eventDayCount(event, start) : 1;
    for (const icaltimetype& t : instanceStarts(event, start, lastYear, overridden)) {
        HolidayDate date = dateOf(t);
        // The year is tested for each day because an instance may run over the end of the range:
        // with lastYear 2024, one from 30 December to 2 January leaves only the 30th and 31st.
        // Days before the first year wanted are kept here and removed by runImportIcsCommand.
        for (int i = 0; i < dayCount && date.year <= lastYear; ++i, date = nextDay(date)) {
            // The index operator creates the day even when addName then rejects an empty name, so
            // an event without a summary still marks its day.
            addName(imported.days[date], name);
        }
    }
}

// Every VEVENT of the calendar, with the starts that RECURRENCE-ID components override kept
// apart per UID, so that the overriding component takes the place of the instance.
void importCalendar(icalcomponent* calendar, bool timed, int lastYear, IcsDays& imported) {
    // The first pass gathers all overridden starts before any event is expanded, because an
    // override may stand before or after the event it changes. It does not look at the status: a
    // cancelled override still removes its instance from the repeating event, and importEvent then
    // leaves the override itself out, so the day disappears. The map is made anew for each
    // calendar, so equal UIDs in different calendars do not meet.
    std::map<std::string, std::vector<icaltimetype>> overrides;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalproperty* id = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) {
            const char* uid = icalcomponent_get_uid(e);
            overrides[uid != nullptr ? uid : ""].push_back(icalproperty_get_recurrenceid(id));
        }
    }
    static const std::vector<icaltimetype> kNone;
    // libical keeps the position of this walk in the calendar component itself, so nothing called
    // from the loop may start another component walk over the same calendar.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const bool isOverride =
            icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        const char* uid = icalcomponent_get_uid(e);
        auto found = overrides.find(uid != nullptr ? uid : "");
        // An override gets the empty list: one that changes only the name keeps its original
        // start, and with the full list it would exclude itself.
        importEvent(e, isOverride || found == overrides.end() ? kNone : found->second, timed,
                    lastYear, imported);
    }
}

// The VCALENDARs of what libical parsed: the root itself, or the calendars of a file that
// holds several one after another.
std::vector<icalcomponent*> calendarsOf(icalcomponent* root) {
    std::vector<icalcomponent*> calendars;
    if (root == nullptr) {
        return calendars;
    }
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             c != nullptr; c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            calendars.push_back(c);
        }
    }
    return calendars;
}

// The errors that libical noted while parsing (X-LIC-ERROR), in file order.
void collectParseErrors(icalcomponent* component, std::vector<std::string>& errors) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        errors.push_back(oneLine(text != nullptr ? text : "parse error"));
    }
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        collectParseErrors(c, errors);
    }
}

// The line of the file (1-based, where a folded line starts) that ends with the text a libical
// message ends with ("...: TEXT", the value or the line it could not take); 0 when none does.
int lineOfError(const std::string& file, const std::string& message) {
    const size_t colon = message.rfind(": ");
    // Also refuses an empty piece, which every line would end with.
    if (colon == std::string::npos || colon + 2 >= message.size()) {
        return 0;
    }
    const std::string piece = message.substr(colon + 2);
    std::string line;
    int number = 0;
    int start = 0;
    size_t at = 0;
    while (at <= file.size()) {
        size_t end = file.find('\n', at);
        end = end == std::string::npos ? file.size() : end;
        std::string physical = file.substr(at, end - at);
        if (!physical.empty() && physical.back() == '\r') {
            physical.pop_back();
        }
        ++number;
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            // Unfolding drops exactly one blank; further blanks belong to the value.
            line += physical.substr(1);
        } else {
            // A line is known to be complete only when the next one does not continue it, so the
            // test is made here for the line before, and once more after the loop for the last.
            if (line.ends_with(piece)) {
                return start;
            }
            line = physical;
            start = number;
        }
        // At the last line end is file.size(), so this steps past it and ends the loop.
        at = end + 1;
    }
    return line.ends_with(piece) ? start : 0;
}

// X-WR-CALNAME, which calendar services give their calendars, else PRODID, else the file name.
std::string calendarName(icalcomponent* calendar, const char* path) {
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name != nullptr && value != nullptr && *value != '\0' &&
            strcasecmp(name, "X-WR-CALNAME") == 0) {
            return oneLine(value);
        }
    }
    if (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY)) {
        if (const char* prodid = icalproperty_get_prodid(p); prodid != nullptr && *prodid) {
            return oneLine(prodid);
        }
    }
    const char* slash = std::strrchr(path, '/');
    return oneLine(slash != nullptr ? slash + 1 : path);
}

// Finds the first event that would need --to, with its summary in which. The skips mirror those of
// importEvent and must stay in step with them: an event that will be left out anyway must not make
// the user give a last year.
bool anyEndlessEvent(const std::vector<icalcomponent*>& calendars, bool timed, std::string& which) {
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            const icaltimetype start = icalcomponent_get_dtstart(e);
            if (icaltime_is_null_time(start) || (!start.is_date && !timed) ||
                icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED || !repeatsWithoutEnd(e)) {
                continue;
            }
            const char* summary = icalcomponent_get_summary(e);
            which = oneLine(summary != nullptr ? summary : "");
            return true;
        }
    }
    return false;
}

constexpr const char* kLineEnd = "\r\n";

// Builds the header, the format line and then the days in map order. A day with two names becomes
// "2024-12-25 // Christmas Day and Noel"; a day without names is the date alone.
std::string holidayFileText(const std::string& name, const char* path, int from, int to,
                            const std::map<HolidayDate, std::vector<std::string>>& days) {
    std::string text = "// Moonleaf holiday file: " + name + kLineEnd;
    const char* slash = std::strrchr(path, '/');
    char line[200];
    // With no days the range may still be the default 1 to 9999, so no years are named.
    if (days.empty()) {
        std::snprintf(line, sizeof line, "// no days, made by \"moonleaf-tool import-ics\" from ");
    } else {
        std::snprintf(line, sizeof line,
                      "// years from=%d to=%d, made by \"moonleaf-tool import-ics\" from ", from,
                      to);
    }
    // The file name is appended to the string rather than printed into line, so its length is not
    // bound by that buffer.
    text += line + oneLine(slash != nullptr ? slash + 1 : path) + kLineEnd;
    text += "// One line per day: its date as year-month-day, then its names after //.";
    text += kLineEnd;
    text += "// The next line makes the item read the dates that follow as year-month-day.";
    text += kLineEnd;
    // Has to precede the first date, since it sets how the reader takes the dates after it.
    text += "format=2";
    text += kLineEnd;
    for (const auto& [date, names] : days) {
        std::snprintf(line, sizeof line, "%04d-%02d-%02d", date.year, date.month, date.day);
        text += line;
        for (std::size_t i = 0; i < names.size(); ++i) {
            text += (i == 0 ? " // " : " and ") + names[i];
        }
        text += kLineEnd;
    }
    return text;
}

// The first word of a day's names that the item's reader would take as a date or as a change
// of the date format, with its day; false when there is none.
bool nameWordReadAsDate(const std::map<HolidayDate, std::vector<std::string>>& days,
                        HolidayDate& date, std::string& word) {
    for (const auto& [day, names] : days) {
        for (const std::string& name : names) {
            // The added blank ends the last word too, so the loop needs no separate case for it.
            std::string text = name + " ";
            for (size_t start = 0, end; (end = text.find(' ', start)) != std::string::npos;
                 start = end + 1) {
                word = text.substr(start, end - start);
                HolidayWord parsed;
                // Copies at most kHolidayWordCapacity - 1 characters, so the last place of the
                // buffer is left as HolidayWord made it.
                for (size_t i = 0; i < word.size() && i + 1 < kHolidayWordCapacity; ++i) {
                    parsed.text[i] = static_cast<unsigned char>(word[i]);
                }
                // Set anew for each word, so that no word is parsed under a format that an earlier
                // one may have set.
                int32_t format = DateFormatYearMonthDay;
                parseHolidayWord(parsed, format);
                if (parsed.kind == HolidayWordKind::Date ||
                    (parsed.kind == HolidayWordKind::Format && parsed.formatSet)) {
                    date = day;
                    return true;
                }
            }
        }
    }
    return false;
}

void reportCount(int count, const char* one, const char* many) {
    if (count > 0) {
        std::fprintf(stderr, "moonleaf-tool import-ics: %d %s\n", count, count == 1 ? one : many);
    }
}

} // namespace

// Returns -1 when out is filled and the caller should go on, otherwise the exit status, after a
// message. On failure out is left as it was. Every return after the parse must free root.
int readIcsDays(const char* command, const char* path, bool timed, int lastYear, bool lastYearGiven,
                IcsDays& out) {
    std::string bytes;
    if (!readInputFile(command, path, bytes)) {
        return 1;
    }

    // Lets libical note an error in the tree and carry on where it could otherwise abort the
    // process; collectParseErrors then reads the notes.
    icalerror_set_errors_are_fatal(0);
    icalcomponent* root =
        bytes.find('\0') == std::string::npos ? icalparser_parse_string(bytes.c_str()) : nullptr;
    const std::vector<icalcomponent*> calendars = calendarsOf(root);
    if (calendars.empty()) {
        std::fprintf(stderr,
                     "moonleaf-tool %s: '%s' is not an iCalendar file (no "
                     "BEGIN:VCALENDAR ... END:VCALENDAR)\n",
                     command, path);
        if (root != nullptr) {
            icalcomponent_free(root);
        }
        return 1;
    }
    std::vector<std::string> errors;
    collectParseErrors(root, errors);
    // One error refuses the whole file, since a line libical could not take might be a holiday
    // that would then be missing. All errors are printed first, with a line number where
    // lineOfError finds one.
    if (!errors.empty()) {
        for (const std::string& error : errors) {
            if (const int line = lineOfError(bytes, error); line > 0) {
                std::fprintf(stderr, "moonleaf-tool %s: %s:%d: libical: %s\n", command, path, line,
                             error.c_str());
            } else {
                std::fprintf(stderr, "moonleaf-tool %s: %s: libical: %s\n", command, path,
                             error.c_str());
            }
        }
        icalcomponent_free(root);
        return 1;
    }
    std::string endless;
    // Must come before the import: without --to nothing but kMaxInstances or the default last year
    // would stop an open rule.
    if (!lastYearGiven && anyEndlessEvent(calendars, timed, endless)) {
        icalcomponent_free(root);
        return toolUsageError(command, "an event repeats without end; give --to YEAR for",
                              endless.c_str());
    }

    out = IcsDays{};
    for (icalcomponent* calendar : calendars) {
        importCalendar(calendar, timed, lastYear, out);
    }
    // With several calendars the days are merged but the first one gives the name. The name is
    // copied before root is freed, as libical owns the text it comes from.
    out.name = calendarName(calendars.front(), path);
    icalcomponent_free(root);
    return -1;
}

int runImportIcsCommand(int argc, char** argv) {
    const char* fromText = nullptr;
    const char* toText = nullptr;
    const char* outPath = nullptr;
    bool timed = false;
    ToolOption options[] = {{"--from", &fromText},
                            {"--to", &toText},
                            {"--out", &outPath},
                            {"--timed", nullptr, &timed}};
    std::vector<const char*> operands;
    if (int status = readToolCommandLine(kCommand, kUsage, options, 1, argc, argv, operands);
        status >= 0) {
        return status;
    }
    if (operands.empty()) {
        return toolUsageError(kCommand, "missing FILE.ics");
    }
    ImportRange range;
    if (!readYearRange(kCommand, fromText, toText, range.from, range.to)) {
        return kUsageError;
    }
    const char* path = operands[0];
    IcsDays imported;
    // The last year is passed on because it stops the expansion; the first year is applied only to
    // the result below.
    if (int status = readIcsDays(kCommand, path, timed, range.to, toText != nullptr, imported);
        status >= 0) {
        return status;
    }
    const std::string& name = imported.name;
    auto& days = imported.days;
    // A limit that was not given shrinks to the first or last day found, so the header names real
    // years. The map is ordered by date, so its ends are those days.
    if (fromText == nullptr && !days.empty()) {
        range.from = days.begin()->first.year;
    }
    if (toText == nullptr && !days.empty()) {
        range.to = days.rbegin()->first.year;
    }
    std::erase_if(days, [&](const auto& day) {
        return day.first.year < range.from || day.first.year > range.to;
    });
    // Runs after the cut to the range so that only days the user asked for are counted. For a
    // one-day yearly event since 1890 with --from 1895, the years 1890 to 1894 go without mention
    // and 1895 to 1899 count as 5.
    const auto outside = std::erase_if(days, [](const auto& day) {
        return day.first.year < kFirstItemYear || day.first.year > kLastItemYear;
    });
    reportCount(imported.timedLeftOut, "timed event left out: a holiday file holds whole days",
                "timed events left out: a holiday file holds whole days");
    reportCount(imported.cancelledLeftOut, "cancelled event left out", "cancelled events left out");
    reportCount(static_cast<int>(outside),
                "day outside the years 1900 to 2200 left out: the item does not take it",
                "days outside the years 1900 to 2200 left out: the item does not take them");
    // Not a failure: the text with its header and no dates goes through the same checks and is
    // written.
    if (days.empty()) {
        std::fputs("moonleaf-tool import-ics: no all-day event in the years taken: the holiday "
                   "file lists no day\n",
                   stderr);
    }

    const std::string text = holidayFileText(name, path, range.from, range.to, days);
    // The reader would cut a longer file short and lose its last days.
    if (text.size() > kMaxUserFileBytes) {
        std::fprintf(stderr,
                     "moonleaf-tool import-ics: the holiday file would take %zu bytes, and the "
                     "item reads no more than the first %zu: take fewer years with --from and "
                     "--to; nothing written\n",
                     text.size(), kMaxUserFileBytes);
        return 1;
    }
    std::vector<HolidayDate> listed;
    for (const auto& day : days) {
        listed.push_back(day.first);
    }
    // The comparison is exact in order and number, so a date that the reader finds inside a name
    // fails it as much as a day it misses. The map keys give listed in ascending order without
    // duplicates.
    if (holidayFileDates(text) != listed) {
        HolidayDate date;
        std::string word;
        if (nameWordReadAsDate(days, date, word)) {
            std::fprintf(stderr,
                         "moonleaf-tool import-ics: the name of %04d-%02d-%02d holds '%s', which "
                         "the item's holiday-file reader takes as a date or a format; nothing "
                         "written\n",
                         date.year, date.month, date.day, word.c_str());
        } else {
            std::fputs("moonleaf-tool import-ics: the item's holiday-file reader does not read "
                       "the file as the listed days; nothing written\n",
                       stderr);
        }
        return 1;
    }
    // Reached only when every check has passed, so a refused import does not touch the output
    // file.
    return writeToolOutput(kCommand, text, outPath);
}
