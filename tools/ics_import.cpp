/*
 * Turns the bytes of an iCalendar file into a list of days or the text of a holiday file. Both
 * ways go through expandCalendar: the bytes become UTF-8, libical parses them, its notes are
 * matched to the file's lines, and the events are spread into intervals of day numbers in an
 * Expansion. importCalendarDays merges and clips these; importCalendarText also groups them by
 * name in a DayTable, writes the text and reads it back before handing it over. Overrides are
 * gathered before the first event is expanded, and messagePrefix is set before the first message
 * of a run.
 */
#include "tools/ics_import.h"

#include "calendar/dates.h"
#include "calendar/user_file.h"
#include "settings/holiday_file.h"
#include "tools/ics_common.h"
#include "tools/item_export.h"
#include "tools/tool_commands.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The start of every message: "moonleaf-tool COMMAND: ", the command that reads the calendar
// (import-ics, import-marks), set at each entry below.
std::string messagePrefix = "moonleaf-tool import-ics: ";
// These bounds, both included, hold for the holiday file only; importCalendarDays keeps to the
// years of the request.
constexpr int kFirstItemYear = 1900;
constexpr int kLastItemYear = 2200;
// The most instances one rule may give up to the last year taken: a daily rule from the year 1
// to 2200 gives 803,000. A rule that gives more (one that repeats every minute, say) is refused
// by name, never cut short.
constexpr long kMaxRuleInstances = 1000000;

// --- the file's lines --------------------------------------------------------------------------

// A line of the file after unfolding: where it starts, its property name (upper case) and its
// whole text.
struct LogicalLine {
    // The physical line where the property starts, counted from 1. Continuation lines count too,
    // so the numbers of successive entries may have gaps.
    int number = 0;
    std::string name;
    std::string text;
};

// Changes ASCII letters only, whatever the locale, so the bytes of multibyte UTF-8 characters stay
// as they are.
std::string upper(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

// Splits at each newline and joins a continuation to the entry before it. "SUMMARY:New" followed
// by "  Year" gives one entry, "SUMMARY:New Year", with the number of its first line.
std::vector<LogicalLine> logicalLines(std::string_view file) {
    std::vector<LogicalLine> lines;
    int number = 0;
    for (std::size_t at = 0; at < file.size();) {
        std::size_t end = file.find('\n', at);
        // A last line without a newline ends at the end of the file; at then moves past the size
        // and the loop stops.
        end = end == std::string_view::npos ? file.size() : end;
        std::string_view physical = file.substr(at, end - at);
        if (!physical.empty() && physical.back() == '\r') {
            physical.remove_suffix(1);
        }
        ++number;
        // Only the one leading space or tab is the fold, so further blanks belong to the value. At
        // the start of the file there is nothing to continue, so such a line becomes an entry of
        // its own.
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty()) {
            lines.back().text += physical.substr(1);
        } else {
            lines.push_back({number, "", std::string(physical)});
        }
        at = end + 1;
    }
    // The names are cut out after unfolding because a fold may fall inside a name. A line with
    // neither ";" nor ":" is its own name.
    for (LogicalLine& line : lines) {
        line.name = upper(line.text.substr(0, line.text.find_first_of(";:")));
    }
    return lines;
}

// The line (index into lines) that BEGIN:VEVENT of each event starts, in file order, which is
// the order in which libical keeps the events.
std::vector<std::size_t> eventBegins(const std::vector<LogicalLine>& lines) {
    std::vector<std::size_t> begins;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].name == "BEGIN" && upper(lines[i].text) == "BEGIN:VEVENT") {
            begins.push_back(i);
        }
    }
    return begins;
}

// The line number of the event's first property named name whose text holds piece; 0 when none.
int propertyLine(const std::vector<LogicalLine>& lines, std::size_t begin, const char* name,
                 const std::string& piece = "") {
    // begin may be lines.size(), as it is for an event whose BEGIN line is not known: the loop
    // then takes no step and the result is 0.
    for (std::size_t i = begin + 1; i < lines.size() && lines[i].name != "END"; ++i) {
        if (lines[i].name == name && lines[i].text.find(piece) != std::string::npos) {
            return lines[i].number;
        }
    }
    return 0;
}

// --- text encoding ------------------------------------------------------------------------------

// Whether the bytes are UTF-8, the first line that is not, and whether any character beyond
// ASCII is written as UTF-8.
struct Utf8Reading {
    // 0 means that the whole text is valid UTF-8; line numbers start at 1.
    int firstBadLine = 0;
    bool multibyte = false;
};

// Goes on to the end after a bad byte, because calendarAsUtf8 needs both answers: where the first
// bad byte is, and whether valid multibyte characters stand elsewhere.
Utf8Reading readUtf8(std::string_view bytes) {
    Utf8Reading reading;
    int line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            line += b == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms and F5 and above would pass U+10FFFF, so they
        // get length 0, as does a continuation byte without a lead.
        const int length = b >= 0xC2 && b <= 0xDF   ? 2
                           : b >= 0xE0 && b <= 0xEF ? 3
                           : b >= 0xF0 && b <= 0xF4 ? 4
                                                    : 0;
        // Four lead bytes narrow the range of the second byte: E0 and F0 to shut out overlong
        // forms, ED surrogates, F4 values above U+10FFFF. ED A0 80 would be U+D800, and fails
        // because A0 is above 9F.
        const unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = next >= (k == 1 ? low : 0x80) && next <= (k == 1 ? high : 0xBF);
        }
        if (!valid) {
            if (reading.firstBadLine == 0) {
                reading.firstBadLine = line;
            }
            // Moves on by one byte, not by the expected length, so that a newline right after a
            // broken lead byte is still counted.
            ++i;
            continue;
        }
        reading.multibyte = true;
        i += length;
    }
    return reading;
}

} // namespace

// Valid UTF-8 is copied, and bytes with no valid multibyte character among them are converted from
// Latin-1. A mixture of both returns false and leaves utf8 untouched, since neither reading would
// suit the whole file.
bool calendarAsUtf8(std::string_view bytes, const char* path, std::string& utf8, FILE* messages) {
    // Left in, the byte order mark would become part of the first line's property name, and BEGIN
    // would not be recognised there.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const Utf8Reading reading = readUtf8(bytes);
    if (reading.firstBadLine == 0) {
        utf8 = bytes;
        return true;
    }
    if (reading.multibyte) {
        std::fprintf(messages,
                     "%s%s:%d: bytes that are not UTF-8 in a file that is UTF-8 elsewhere; "
                     "nothing written\n",
                     messagePrefix.c_str(), path, reading.firstBadLine);
        return false;
    }
    std::fprintf(messages, "%s%s:%d: not UTF-8: the file is read as Latin-1\n",
                 messagePrefix.c_str(), path, reading.firstBadLine);
    // A Latin-1 byte has the value of its Unicode code point, so E9 becomes U+00E9, written as the
    // two bytes C3 A9. Newlines stay as they are, which keeps the line numbers the same.
    utf8.clear();
    for (const char c : bytes) {
        appendUtf8(static_cast<unsigned char>(c), utf8);
    }
    return true;
}

namespace {

// --- libical's notes ----------------------------------------------------------------------------

// The properties that give an event's days (or a time zone's offsets, which place timed ones).
bool givesDays(const std::string& name) {
    static const char* const kNames[] = {"DTSTART", "DTEND",        "DURATION",  "RRULE",
                                         "EXRULE",  "RDATE",        "EXDATE",    "RECURRENCE-ID",
                                         "TZID",    "TZOFFSETFROM", "TZOFFSETTO"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return name == n; });
}

// The properties that only add or take away instances: one without a value does neither.
bool listsInstances(const std::string& name) {
    return name == "RRULE" || name == "EXRULE" || name == "RDATE" || name == "EXDATE";
}

// The property a libical message names ("No value for X property", "... in X property",
// "... for property X: ..."); empty when it names none.
std::string propertyOfMessage(const std::string& message) {
    // Tells a property name from an ordinary word of the message. In "Parse error in property
    // name" the word before " property" is "in", whose lower case rules it out.
    auto token = [](const std::string& word) {
        return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        });
    };
    // This form must be tried first: " property" occurs in it as well, and the word before that
    // would be "for". The 13 is the length of "for property ".
    if (const std::size_t at = message.find("for property "); at != std::string::npos) {
        const std::size_t start = at + 13;
        std::string word = message.substr(start, message.find_first_of(": ", start) - start);
        return token(word) ? word : "";
    }
    if (const std::size_t at = message.find(" property"); at != std::string::npos) {
        const std::size_t start = message.rfind(' ', at - 1) + 1;
        std::string word = message.substr(start, at - start);
        return token(word) ? word : "";
    }
    return "";
}

// Takes a component's own errors first and then those of its children, depth first.
void collectParseErrors(icalcomponent* component, std::vector<std::string>& errors) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        errors.push_back(oneLine(text != nullptr ? text : "parse error"));
    }
    // libical keeps the position of a walk in the component that is walked. The recursion walks
    // the child, so this loop keeps its place.
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        collectParseErrors(c, errors);
    }
}

// Each of libical's notes on one line of the file: a line it passed over that gives no day
// (an empty LOCATION, a DTSTAMP of the wrong VALUE, an empty RRULE) is told and the file taken;
// one that gives an event's days, or that libical could not read as any property, refuses the
// file. False when refused.
bool reportParseErrors(icalcomponent* root, const std::vector<LogicalLine>& lines, const char* path,
                       FILE* messages) {
    std::vector<std::string> errors;
    collectParseErrors(root, errors);
    // A line answers for one note only, so two empty LOCATION lines, which give two equal notes,
    // are each told with their own number.
    std::vector<bool> used(lines.size(), false);
    // Remembered instead of returning at once, so that one run tells all the notes.
    bool refused = false;
    for (const std::string& error : errors) {
        std::string property = propertyOfMessage(error);
        // The text after the last ": " is taken as the part of the file that the message quotes. A
        // message that ends in a colon quotes nothing.
        const std::size_t colon = error.rfind(": ");
        const std::string piece =
            error.ends_with(":") || colon == std::string::npos ? "" : error.substr(colon + 2);
        // Such a note has no text to search for, so a line ending in ":" is looked for instead.
        const bool noValue = error.starts_with("No value for ");
        int number = 0;
        for (std::size_t i = 0; i < lines.size() && number == 0; ++i) {
            const LogicalLine& line = lines[i];
            const bool named = property.empty() || line.name == property;
            // A quoted piece must end the line, as a value does, or follow a ";", as a parameter
            // does. A looser search could settle on a line that holds the same text by chance.
            const bool holds =
                noValue ? line.text.ends_with(":")
                        : !piece.empty() && (line.text.ends_with(piece) ||
                                             line.text.find(";" + piece) != std::string::npos);
            if (!used[i] && named && holds) {
                used[i] = true;
                number = line.number;
                // A message without a property name takes it from the line found. For these two
                // messages the line has no usable name, so property stays empty and the note
                // counts as fatal.
                if (property.empty() && !error.starts_with("Got a data line") &&
                    !error.starts_with("Parse error in property name")) {
                    property = line.name;
                }
            }
        }
        // An empty RRULE is passed over because it adds no instance, while an empty DTSTART
        // refuses the file. A note that can be tied to no property refuses it too, as it may
        // concern an event's days.
        const bool fatal =
            property.empty() || (givesDays(property) && !(noValue && listsInstances(property)));
        std::string where = path;
        if (number > 0) {
            where += ':';
            where += std::to_string(number);
        }
        if (fatal) {
            std::fprintf(messages, "%s%s: libical: %s\n", messagePrefix.c_str(), where.c_str(),
                         error.c_str());
            refused = true;
        } else {
            std::string told = error;
            while (!told.empty() && (told.back() == ':' || told.back() == ' ')) {
                told.pop_back();
            }
            std::fprintf(messages, "%s%s: passed over in %s: libical: %s\n", messagePrefix.c_str(),
                         where.c_str(), property.c_str(), told.c_str());
        }
    }
    if (refused) {
        std::fprintf(messages, "%s%s: the days of an event cannot be read; nothing written\n",
                     messagePrefix.c_str(), path);
    }
    return !refused;
}

// --- events -------------------------------------------------------------------------------------

struct Interval {
    int name = -1; // index into the names, -1 for an event without one
    // Day numbers, with end excluded: an event on day 100 alone has first 100 and end 101.
    // Intervals that touch therefore share a number.
    int64_t first = 0;
    int64_t end = 0; // the day after the last
};

// What expandCalendar hands to both entry points. Intervals and overrides refer to names by index,
// so names may only grow at its end and must not be reordered.
struct Expansion {
    std::vector<std::string> names;
    std::vector<Interval> intervals;
    // Counts components, not instances: a timed event that repeats weekly adds 1.
    int timedLeftOut = 0;
    int cancelledLeftOut = 0;
};

// Gives equal summaries one index, so that the days of two events with the same name can be merged
// later. An empty name is not stored.
int nameIndex(Expansion& expansion, const std::string& name) {
    if (name.empty()) {
        return -1;
    }
    const auto found = std::find(expansion.names.begin(), expansion.names.end(), name);
    if (found != expansion.names.end()) {
        return static_cast<int>(found - expansion.names.begin());
    }
    expansion.names.push_back(name);
    return static_cast<int>(expansion.names.size() - 1);
}

// Uses the date as it is written, in the time's own zone; the time of day plays no part.
int64_t dayOf(const icaltimetype& t) {
    return dayNumberOf(t.year, t.month, t.day);
}

// The summary ends up within a day's line of the holiday file, where a line break would start a
// new line.
std::string summaryOf(icalcomponent* event) {
    const char* summary = icalcomponent_get_summary(event);
    return oneLine(summary != nullptr ? summary : "");
}

std::string uidOf(icalcomponent* event) {
    const char* uid = icalcomponent_get_uid(event);
    return uid != nullptr ? uid : "";
}

bool isCancelled(icalcomponent* event) {
    return icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

// Gives the empty string both for a null property and for one without a TZID, so a UTC time and a
// floating time look alike here.
std::string tzidOf(icalproperty* p) {
    const char* tzid = p != nullptr ? icalproperty_get_parameter_as_string(p, "TZID") : nullptr;
    return tzid != nullptr ? tzid : "";
}

bool atMidnight(const icaltimetype& t) {
    return t.hour == 0 && t.minute == 0 && t.second == 0;
}

// Outlook's form of an all-day event: its own mark, or a start and an end at midnight of
// different days in one zone.
bool isOutlookAllDay(icalcomponent* event, const icaltimetype& start) {
    // Outlook's mark decides by itself, whatever the times are, and is looked for before the times
    // are compared.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name != nullptr && value != nullptr &&
            strcasecmp(name, "X-MICROSOFT-CDO-ALLDAYEVENT") == 0 &&
            strcasecmp(value, "TRUE") == 0) {
            return true;
        }
    }
    icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    if (end == nullptr) {
        return false;
    }
    const icaltimetype endTime = icalproperty_get_dtend(end);
    icalproperty* begin = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    // From 20240501T000000 to 20240502T000000 in one zone is all-day; an end on the same day is
    // not. UTC is compared separately because neither a UTC time nor a floating one has a TZID.
    return !endTime.is_date && atMidnight(start) && atMidnight(endTime) &&
           dayOf(endTime) > dayOf(start) && icaltime_is_utc(start) == icaltime_is_utc(endTime) &&
           tzidOf(begin) == tzidOf(end);
}

// The days one instance of an all-day event covers: up to its DTEND (not included; a DTEND
// within a day counts that day), or for its DURATION, or one.
int64_t allDayLength(icalcomponent* event, const icaltimetype& start) {
    // From 20240501, a DTEND of 20240503 gives 2 days and one of 20240503T120000 gives 3. A DTEND
    // on or before the start still gives 1.
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype endTime = icalproperty_get_dtend(end);
        // A DTEND without a usable time falls through to DURATION.
        if (!icaltime_is_null_time(endTime)) {
            const int64_t days =
                dayOf(endTime) - dayOf(start) + (!endTime.is_date && !atMidnight(endTime) ? 1 : 0);
            return std::max<int64_t>(1, days);
        }
    }
    if (icalproperty* length = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype d = icalproperty_get_duration(length);
        if (!d.is_neg) {
            // Part of a day counts as a whole one: PT36H is 129600 seconds, and (129600 + 86399) /
            // 86400 gives 2, while P1D gives exactly 1. A zero duration gives 0 here and is raised
            // to 1; a negative one is ignored.
            const int64_t seconds = ((int64_t{d.weeks} * 7 + d.days) * 24 + d.hours) * 3600 +
                                    d.minutes * 60 + d.seconds;
            return std::max<int64_t>(1, (seconds + 86399) / 86400);
        }
    }
    return 1;
}

// How an event's instances are taken: as whole days (and how many), as timed events on the
// day they start, or not at all.
struct EventForm {
    bool taken = false;
    int64_t days = 1;
};

// All-day events are taken whatever the request says; timed decides only about the others. A timed
// event from 22:00 to 02:00 gives its start day alone.
EventForm formOf(icalcomponent* event, const icaltimetype& start, bool timed) {
    if (start.is_date || isOutlookAllDay(event, start)) {
        return {true, allDayLength(event, start)};
    }
    return {timed, 1};
}

bool repeatsWithoutEnd(icalcomponent* event) {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        // libical holds a missing COUNT as 0 and a missing UNTIL as the null time. One rule
        // without either is enough to make the event endless.
        if (rule.count == 0 && icaltime_is_null_time(rule.until)) {
            return true;
        }
    }
    return false;
}

// A start as an instant, in seconds, for comparing timed starts of different zones.
int64_t instantOf(const icaltimetype& t) {
    // 09:00 in a zone two hours ahead of UTC and 07:00 UTC give the same number. A time without a
    // zone is not moved.
    const icaltimetype utc = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    return dayOf(utc) * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

// The starts that EXDATE (or an overriding component) takes away: an all-day one takes its day
// away, a timed one its instant, and the day of a start that is all-day.
struct Exclusions {
    std::set<int64_t> wholeDays;
    std::set<int64_t> timedDays;
    std::set<int64_t> instants;

    // A timed exclusion is stored both by instant and by day, because the start it is later
    // compared with may be a time or a date.
    void add(const icaltimetype& t) {
        if (t.is_date) {
            wholeDays.insert(dayOf(t));
        } else {
            timedDays.insert(dayOf(t));
            instants.insert(instantOf(t));
        }
    }
    // A date of 20240501 takes away a 09:00 start on that day. A time of 20240501T090000 takes
    // away an all-day start on May 1, but not a timed start at 18:00.
    bool takes(const icaltimetype& t) const {
        const int64_t day = dayOf(t);
        if (wholeDays.count(day) != 0) {
            return true;
        }
        return t.is_date ? timedDays.count(day) != 0 : instants.count(instantOf(t)) != 0;
    }
};

// A component that takes the place of one instance (RECURRENCE-ID), or with RANGE=THISANDFUTURE
// of that instance and every later one, moved as far as it moves its own.
struct Override {
    // The RECURRENCE-ID: the start that the series would have had. expandEvent drops that start
    // from the series, and the replacement's own day comes from expanding the overriding component
    // as an event.
    icaltimetype id{};
    bool andFuture = false;
    // Negative when the instance is moved to an earlier day.
    int64_t shift = 0; // days from the instance to the override's start
    int name = -1;
    int64_t days = 1;
    bool cancelled = false;
};

// What a message needs to point at one event's line. The lines are held by reference and must
// outlive the context; begin is lines.size() when the event's line is not known.
struct EventContext {
    const std::vector<LogicalLine>& lines;
    std::size_t begin; // the event's BEGIN:VEVENT line
    const char* path;
    FILE* messages;
};

// Writes the date as iCalendar does, 20240230 for example, so that checkDate can search the
// event's lines for it.
std::string dateText(const icaltimetype& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
    return text;
}

// False after a message naming the line when a date of the event names no day (2024-02-30).
bool checkDate(const EventContext& c, const char* property, const icaltimetype& t) {
    // The null time stands for a value that is not there, which is no wrong date; the callers deal
    // with it themselves.
    if (icaltime_is_null_time(t) || isCalendarDate(t.year, t.month, t.day)) {
        return true;
    }
    const std::string text = dateText(t);
    const int line = propertyLine(c.lines, c.begin, property, text);
    std::fprintf(c.messages, "%s%s:%d: %s %s is no date (%04d has no %02d-%02d); nothing written\n",
                 messagePrefix.c_str(), c.path, line, property, text.c_str(), t.year, t.month,
                 t.day);
    return false;
}

// Stops at the first bad date. expandEvent calls this before anything else, so a bad date refuses
// the file even in a cancelled event or in one that would be left out.
bool checkDates(const EventContext& c, icalcomponent* event) {
    static const struct {
        icalproperty_kind kind;
        const char* name;
    } kDated[] = {{ICAL_DTSTART_PROPERTY, "DTSTART"},
                  {ICAL_DTEND_PROPERTY, "DTEND"},
                  {ICAL_RDATE_PROPERTY, "RDATE"},
                  {ICAL_EXDATE_PROPERTY, "EXDATE"},
                  {ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID"}};
    for (const auto& dated : kDated) {
        for (icalproperty* p = icalcomponent_get_first_property(event, dated.kind); p != nullptr;
             p = icalcomponent_get_next_property(event, dated.kind)) {
            icaltimetype t = icaltime_null_time();
            // An RDATE may hold a period instead of a time; the start of the period is then the
            // date to check.
            if (dated.kind == ICAL_RDATE_PROPERTY) {
                const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
                t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
            } else {
                t = icalvalue_get_datetime(icalproperty_get_value(p));
            }
            if (!checkDate(c, dated.name, t)) {
                return false;
            }
        }
    }
    return true;
}

// The starts of an event's instances up to lastYear: DTSTART, always the first (and counted by
// COUNT), the instances of its RRULEs and its RDATEs. False after a message when a rule cannot
// be expanded or gives more instances than are taken.
bool instanceStarts(const EventContext& c, icalcomponent* event, const icaltimetype& start,
                    int lastYear, std::vector<icaltimetype>& starts) {
    // DTSTART goes in here once, whether or not a rule gives it, so the loop below must not add it
    // again.
    starts.push_back(start);
    // The position of this walk is kept in the event, and summaryOf looks up a property of the
    // same event. That is why it is called only on paths that return.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        // The iterator must be freed on each way out of the loop: after it ends and before the
        // return for too many instances.
        icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
        if (it == nullptr) {
            std::fprintf(c.messages,
                         "%s%s:%d: libical cannot expand the RRULE of '%s'; nothing written\n",
                         messagePrefix.c_str(), c.path, propertyLine(c.lines, c.begin, "RRULE"),
                         summaryOf(event).c_str());
            return false;
        }
        long count = 0;
        bool startGiven = false;
        // The instances come in ascending order, so the first one after lastYear ends the walk.
        // This is also what ends a rule without COUNT or UNTIL.
        for (icaltimetype t = icalrecur_iterator_next(it);
             !icaltime_is_null_time(t) && t.year <= lastYear; t = icalrecur_iterator_next(it)) {
            // Only the rule's first instance can be DTSTART. It is counted but not added, as it is
            // in starts already.
            if (count == 0 && icaltime_compare(t, start) == 0) {
                startGiven = true; // DTSTART is one of the rule's own instances
                ++count;
                continue;
            }
            // DTSTART counts as the first of COUNT even when the rule does not give it.
            if (rule.count > 0 && !startGiven && count + 1 >= rule.count) {
                // With COUNT=3, a start on a Wednesday and a rule that gives Mondays, two Mondays
                // are added; at the third, count is 2 and 2 + 1 reaches 3. With the start itself
                // that makes three.
                break;
            }
            // The count is kept for each rule by itself: exactly kMaxRuleInstances are taken, and
            // the next one refuses the file.
            if (++count > kMaxRuleInstances) {
                icalrecur_iterator_free(it);
                std::fprintf(c.messages,
                             "%s%s:%d: '%s' repeats more than %ld times up to %d: give a "
                             "nearer --to; nothing written\n",
                             messagePrefix.c_str(), c.path, propertyLine(c.lines, c.begin, "RRULE"),
                             summaryOf(event).c_str(), kMaxRuleInstances, lastYear);
                return false;
            }
            starts.push_back(t);
        }
        icalrecur_iterator_free(it);
    }
    // RDATEs are neither limited to lastYear nor checked against the rules' instances. Later
    // clipping drops the ones out of range, and merged joins equal days.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        if (!icaltime_is_null_time(t)) {
            starts.push_back(t);
        }
    }
    return true;
}

// The override of the latest THISANDFUTURE before the start, or null.
const Override* futureOverride(const std::vector<const Override*>& overrides,
                               const icaltimetype& t) {
    // Looks for the greatest id before the start. With ids on May 1 and June 1, a start on May 20
    // takes the first and one on June 8 the second. If either side is a plain date, days are
    // compared instead of instants.
    const Override* found = nullptr;
    for (const Override* p : overrides) {
        const Override& o = *p;
        if ((o.id.is_date || t.is_date ? dayOf(o.id) < dayOf(t) : instantOf(o.id) < instantOf(t)) &&
            (found == nullptr || icaltime_compare(found->id, o.id) < 0)) {
            found = &o;
        }
    }
    return found;
}

// Returns true for an event that is left out as well; false means that a message was written and
// the import must stop.
bool expandEvent(const EventContext& c, icalcomponent* event,
                 const std::vector<Override>& overrides, const CalendarImportRequest& request,
                 Expansion& expansion) {
    if (!checkDates(c, event)) {
        return false;
    }
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start)) {
        // Without a DTSTART there is no day to take, and the event is not counted as left out.
        return true;
    }
    // Tested before the form, so a cancelled timed event is counted once, as cancelled.
    if (isCancelled(event)) {
        ++expansion.cancelledLeftOut;
        return true;
    }
    const EventForm form = formOf(event, start, request.timed);
    if (!form.taken) {
        ++expansion.timedLeftOut;
        return true;
    }
    std::vector<icaltimetype> starts;
    if (!instanceStarts(c, event, start, request.to, starts)) {
        return false;
    }
    Exclusions excluded;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        excluded.add(icalproperty_get_exdate(p));
    }
    std::vector<const Override*> future;
    for (const Override& o : overrides) {
        // Each replaced instance leaves the series, even if its override is cancelled; in that
        // case nothing comes in its place.
        excluded.add(o.id);
        if (o.andFuture) {
            future.push_back(&o);
        }
    }
    const int name = nameIndex(expansion, summaryOf(event));
    for (const icaltimetype& t : starts) {
        if (excluded.takes(t)) {
            continue;
        }
        const int64_t day = dayOf(t);
        if (const Override* o = future.empty() ? nullptr : futureOverride(future, t)) {
            if (!o->cancelled) {
                // If an override moved the instance of day 100 to day 101, its shift is 1, and a
                // later start on day 107 becomes the interval from 108. Name and length are the
                // override's too. After a cancelled one, the later starts give no day.
                expansion.intervals.push_back({o->name, day + o->shift, day + o->shift + o->days});
            }
            continue;
        }
        expansion.intervals.push_back({name, day, day + form.days});
    }
    return true;
}

// The overrides of each UID, from the components that carry a RECURRENCE-ID.
std::map<std::string, std::vector<Override>>
overridesOf(const std::vector<icalcomponent*>& calendars, Expansion& expansion) {
    // Filled from all the calendars before an event is expanded, because an overriding component
    // may stand after its series in the file.
    std::map<std::string, std::vector<Override>> overrides;
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            icalproperty* id = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
            if (id == nullptr) {
                continue;
            }
            Override o;
            o.id = icalproperty_get_recurrenceid(id);
            const char* range = icalproperty_get_parameter_as_string(id, "RANGE");
            o.andFuture = range != nullptr && strcasecmp(range, "THISANDFUTURE") == 0;
            const icaltimetype start = icalcomponent_get_dtstart(e);
            // If either date is missing, the shift stays 0 and the length 1.
            if (!icaltime_is_null_time(start) && !icaltime_is_null_time(o.id)) {
                o.shift = dayOf(start) - dayOf(o.id);
                o.days = start.is_date || isOutlookAllDay(e, start) ? allDayLength(e, start) : 1;
            }
            o.name = nameIndex(expansion, summaryOf(e));
            o.cancelled = isCancelled(e);
            overrides[uidOf(e)].push_back(o);
        }
    }
    return overrides;
}

// The pointers belong to root and end with it. A null root gives an empty list, so the caller
// needs one test for both a failed parse and a file without a calendar.
std::vector<icalcomponent*> calendarsOf(icalcomponent* root) {
    std::vector<icalcomponent*> calendars;
    if (root == nullptr) {
        return calendars;
    }
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        // libical puts several top-level components under one XROOT, so a file may hold more than
        // one calendar.
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             c != nullptr; c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
            calendars.push_back(c);
        }
    }
    return calendars;
}

// Looks only at events that would be taken: an endless timed event does not call for --to unless
// timed events are asked for. which gets the summary of the first one found.
bool anyEndlessEvent(const std::vector<icalcomponent*>& calendars, bool timed, std::string& which) {
    for (icalcomponent* calendar : calendars) {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            const icaltimetype start = icalcomponent_get_dtstart(e);
            if (icaltime_is_null_time(start) || isCancelled(e) || !formOf(e, start, timed).taken ||
                !repeatsWithoutEnd(e)) {
                continue;
            }
            which = summaryOf(e);
            return true;
        }
    }
    return false;
}

// X-WR-CALNAME, which calendar services give their calendars, else the file's name.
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
    const char* slash = std::strrchr(path, '/');
    return oneLine(slash != nullptr ? slash + 1 : path);
}

// --- the holiday file ---------------------------------------------------------------------------

// The days of the item's years with the names of their events, every name of a day once, in
// the order the names first came. Each name's instances are merged first, so that the work
// grows with the days written, not with instances times their length.
struct DayTable {
    int64_t first = 0;                   // the day number of index 0
    std::vector<std::vector<int>> names; // per day; a listed day with no name holds -1
    // Needed beside names because the day of an unnamed event and a day without an event both have
    // an empty list there.
    std::vector<bool> listed;
};

// Sorts by start and then joins in one pass. A joined interval keeps the name of its first part,
// so name means something in the result only if all the input shared it, as in fillDays.
std::vector<Interval> merged(std::vector<Interval> intervals) {
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.first < b.first; });
    std::vector<Interval> out;
    for (const Interval& i : intervals) {
        // The <= also joins intervals that merely touch: 10 to 12 and 12 to 14 become 10 to 14.
        if (!out.empty() && i.first <= out.back().end) {
            out.back().end = std::max(out.back().end, i.end);
        } else {
            out.push_back(i);
        }
    }
    return out;
}

// The days of the union of the intervals within [first, last].
int64_t daysWithin(const std::vector<Interval>& union_, int64_t first, int64_t last) {
    // The intervals must not overlap, or shared days would count twice. For 5 to 10 within [8,
    // 20], min(10, 21) - max(5, 8) gives 2, the days 8 and 9; an interval outside gives a negative
    // number, raised to 0.
    int64_t days = 0;
    for (const Interval& i : union_) {
        days += std::max<int64_t>(0, std::min(i.end, last + 1) - std::max(i.first, first));
    }
    return days;
}

constexpr const char* kLineEnd = "\r\n";

std::string holidayFileText(const std::string& name, const char* path, int from, int to,
                            const std::vector<std::string>& names, const DayTable& table) {
    std::string text = "// Moonleaf holiday file: " + name + kLineEnd;
    const char* slash = std::strrchr(path, '/');
    // Only fixed text and numbers are formatted in this buffer; names, which may be of any length,
    // are appended to the string directly.
    char line[200];
    std::snprintf(line, sizeof line,
                  "// years from=%d to=%d, made by \"moonleaf-tool import-ics\" from ", from, to);
    text += line + oneLine(slash != nullptr ? slash + 1 : path) + kLineEnd;
    text += "// One line per day: its date as year-month-day, then its names after //.";
    text += kLineEnd;
    text += "// The next line makes the item read the dates that follow as year-month-day.";
    text += kLineEnd;
    text += "format=2";
    text += kLineEnd;
    for (std::size_t i = 0; i < table.listed.size(); ++i) {
        if (!table.listed[i]) {
            continue;
        }
        const CalendarDate date = dateOfDayNumber(table.first + static_cast<int64_t>(i));
        std::snprintf(line, sizeof line, "%04d-%02d-%02d", date.year, date.month, date.day);
        text += line;
        bool firstName = true;
        for (const int n : table.names[i]) {
            // A day with two names reads "2024-05-01 // First and Second"; a day without a name
            // holds the date alone.
            text += (firstName ? " // " : " and ") + names[static_cast<std::size_t>(n)];
            firstName = false;
        }
        text += kLineEnd;
    }
    return text;
}

// The first word of the text that the item's reader takes as a date or a change of the date
// format where none belongs: anywhere but at the start of a day's line and in "format=2".
struct StrayWord {
    int line = 0;
    std::string text;
};

StrayWord strayDateWord(const std::string& text) {
    struct Scan {
        StrayWord stray;
    } scan;
    scanHolidayText(
        decodeUserFile(text).text,
        [](void* context, const HolidayWord& word) {
            auto& s = *static_cast<Scan*>(context);
            const bool date = word.kind == HolidayWordKind::Date;
            const bool format = word.kind == HolidayWordKind::Format && word.formatSet;
            const bool placed = (date && word.column == 1 && word.line > 5) ||
                                (format && word.line == 5 && word.column == 1);
            if ((date || format) && !placed && s.stray.line == 0) {
                s.stray.line = word.line;
                s.stray.text = utf8Of(std::u16string_view(word.text));
            }
        },
        &scan);
    return scan.stray;
}

bool reportStrayWord(const std::string& text, FILE* messages) {
    // Returns false without a message when no word is out of place, which lets the caller give a
    // general reason instead.
    const StrayWord stray = strayDateWord(text);
    if (stray.line == 0) {
        return false;
    }
    std::string whose = "the calendar's name";
    if (stray.line == 2) {
        whose = "the file's name";
    } else if (stray.line > 5) {
        // Steps over the newlines before the stray line to reach its start, whose first 10
        // characters are the date, as in 2024-05-01.
        std::size_t at = 0;
        for (int line = 1; line < stray.line; ++line) {
            at = text.find('\n', at) + 1;
        }
        whose = "the name of ";
        whose.append(text, at, 10);
    }
    std::fprintf(messages,
                 "%s%s holds '%s', which the item's holiday-file reader takes as a date or a "
                 "format; nothing written\n",
                 messagePrefix.c_str(), whose.c_str(), stray.text.c_str());
    return true;
}

void reportCount(FILE* messages, int count, const char* one, const char* many) {
    if (count > 0) {
        std::fprintf(messages, "%s%d %s\n", messagePrefix.c_str(), count, count == 1 ? one : many);
    }
}

// The item's years within --from..--to as a table of days, with each name's days; false when
// the file would take more than the item reads.
bool fillDays(const Expansion& expansion, int64_t first, int64_t last, DayTable& table,
              std::size_t& bytes) {
    // A last of first - 1 is allowed and gives an empty table. When the result is false the table
    // is only partly filled and must not be used.
    table.first = first;
    const auto count = static_cast<std::size_t>(std::max<int64_t>(0, last - first + 1));
    table.names.assign(count, {});
    table.listed.assign(count, false);
    // Moved up by one so that unnamed events, with index -1, have slot 0.
    std::vector<std::vector<Interval>> byName(expansion.names.size() + 1);
    for (const Interval& i : expansion.intervals) {
        byName[static_cast<std::size_t>(i.name + 1)].push_back(i);
    }
    for (std::size_t n = 0; n < byName.size(); ++n) {
        // Merging within one name puts the name on a day only once, however many of its instances
        // overlap there. Going by index gives a day's names the order of expansion.names.
        for (const Interval& i : merged(std::move(byName[n]))) {
            for (int64_t day = std::max(i.first, first); day < std::min(i.end, last + 1); ++day) {
                const auto at = static_cast<std::size_t>(day - first);
                if (!table.listed[at]) {
                    table.listed[at] = true;
                    bytes += 12; // the date and the line end
                }
                // Slot 0 lists its days but adds no name to them.
                if (n > 0) {
                    table.names[at].push_back(static_cast<int>(n - 1));
                    // The 4 is the length of " // ". Later names of a day follow the longer " and
                    // ", and the heading is not counted, so the sum never exceeds the real size
                    // and stops only files that are surely too large.
                    bytes += 4 + expansion.names[n - 1].size();
                }
                if (bytes > kMaxUserFileBytes) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

namespace {

// Parses the calendar and expands its events' days: 0, or the exit status after the messages.
int expandCalendar(std::string_view bytes, const CalendarImportRequest& request,
                   Expansion& expansion, std::string& name, FILE* messages) {
    messagePrefix = std::string("moonleaf-tool ") + request.command + ": ";
    const char* path = request.path;
    std::string utf8;
    if (!calendarAsUtf8(bytes, path, utf8, messages)) {
        return 1;
    }
    // Makes libical report an error to its caller instead of ending the program.
    icalerror_set_errors_are_fatal(0);
    // The parser takes a C string and would stop at a null byte, so a file that holds one is
    // refused instead of being read in part.
    icalcomponent* root =
        utf8.find('\0') == std::string::npos ? icalparser_parse_string(utf8.c_str()) : nullptr;
    const std::vector<icalcomponent*> calendars = calendarsOf(root);
    if (calendars.empty()) {
        std::fprintf(messages,
                     "%s'%s' is not an iCalendar file (no BEGIN:VCALENDAR ... END:VCALENDAR)\n",
                     messagePrefix.c_str(), path);
        if (root != nullptr) {
            icalcomponent_free(root);
        }
        return 1;
    }
    // Made from the same converted text that libical parsed, so the pieces its messages quote can
    // be found byte for byte.
    const std::vector<LogicalLine> lines = logicalLines(utf8);
    if (!reportParseErrors(root, lines, path, messages)) {
        icalcomponent_free(root);
        return 1;
    }
    std::string endless;
    // Without --to, request.to still bounds the expansion, but a rule without end would fill the
    // years up to it, so the year must be given by the user.
    if (request.toText == nullptr && anyEndlessEvent(calendars, request.timed, endless)) {
        icalcomponent_free(root);
        std::fprintf(messages, "%san event repeats without end; give --to YEAR for '%s'\n",
                     messagePrefix.c_str(), endless.c_str());
        std::fprintf(messages, "Try 'moonleaf-tool %s --help'.\n", request.command);
        return kUsageError;
    }

    const auto overrides = overridesOf(calendars, expansion);
    static const std::vector<Override> kNone;
    const std::vector<std::size_t> begins = eventBegins(lines);
    // Counts events across all the calendars, as eventBegins does, and is not reset for the next
    // calendar.
    std::size_t index = 0;
    bool expanded = true;
    for (icalcomponent* calendar : calendars) {
        // The walk's position is kept in the calendar, so nothing called in this loop may walk the
        // calendar's components. After a failure, expanded also keeps the loops of later calendars
        // from starting.
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             e != nullptr && expanded;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++index) {
            const EventContext context{lines, index < begins.size() ? begins[index] : lines.size(),
                                       path, messages};
            // An overriding component is expanded without overrides. Its UID leads to a list that
            // holds its own RECURRENCE-ID, so it would otherwise take itself away whenever it
            // keeps the original start.
            const bool isOverride =
                icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) != nullptr;
            const auto found = overrides.find(uidOf(e));
            expanded = expandEvent(context, e,
                                   isOverride || found == overrides.end() ? kNone : found->second,
                                   request, expansion);
        }
    }
    // Must come before root is freed; the name is that of the first calendar when there are
    // several.
    name = calendarName(calendars.front(), path);
    icalcomponent_free(root);
    return expanded ? 0 : 1;
}

} // namespace

int importCalendarDays(std::string_view bytes, const CalendarImportRequest& request,
                       CalendarDays& out, FILE* messages) {
    Expansion expansion;
    // Clears what an earlier call may have left, so out.days is empty after a failure.
    out = CalendarDays{};
    if (int status = expandCalendar(bytes, request, expansion, out.name, messages); status != 0) {
        return status;
    }
    out.timedLeftOut = expansion.timedLeftOut;
    out.cancelledLeftOut = expansion.cancelledLeftOut;
    const int64_t first = dayNumberOf(request.from, 1, 1);
    const int64_t end = dayNumberOf(request.to, 12, 31) + 1;
    // Merging regardless of names puts each day in the list once and in ascending order.
    for (const Interval& i : merged(std::move(expansion.intervals))) {
        for (int64_t day = std::max(i.first, first); day < std::min(i.end, end); ++day) {
            out.days.push_back(dateOfDayNumber(day));
        }
    }
    return 0;
}

int importCalendarText(std::string_view bytes, const CalendarImportRequest& request,
                       std::string& text, FILE* messages) {
    const char* path = request.path;
    Expansion expansion;
    std::string name;
    if (int status = expandCalendar(bytes, request, expansion, name, messages); status != 0) {
        return status;
    }

    // The years: those asked for, else those of the events; within them the item's own.
    int from = request.from;
    int to = request.to;
    if (!expansion.intervals.empty()) {
        int64_t first = expansion.intervals.front().first;
        int64_t last = expansion.intervals.front().end - 1;
        for (const Interval& i : expansion.intervals) {
            first = std::min(first, i.first);
            last = std::max(last, i.end - 1);
        }
        // Events from December 2023 to February 2025 with neither option given make the years 2023
        // to 2025. The upper year is still held to request.to, because a DTSTART or RDATE may lie
        // beyond it.
        from = request.fromText != nullptr ? from : dateOfDayNumber(first).year;
        to = request.toText != nullptr ? to : std::min(to, dateOfDayNumber(last).year);
    }
    const int firstYear = std::max(from, kFirstItemYear);
    const int lastYear = std::min(to, kLastItemYear);
    const int64_t firstDay = dayNumberOf(firstYear, 1, 1);
    const int64_t lastDay = dayNumberOf(lastYear, 12, 31);
    const std::vector<Interval> all = merged(expansion.intervals);
    // The days in the years asked for, less those the item takes. For 1890 to 1910 and an event
    // each January 1, that is 21 - 11 = 10. If the two ranges of years do not meet, nothing is
    // subtracted.
    const int64_t outside = daysWithin(all, dayNumberOf(from, 1, 1), dayNumberOf(to, 12, 31)) -
                            (firstYear <= lastYear ? daysWithin(all, firstDay, lastDay) : 0);

    reportCount(messages, expansion.timedLeftOut,
                "timed event left out: a holiday file holds whole days",
                "timed events left out: a holiday file holds whole days");
    reportCount(messages, expansion.cancelledLeftOut, "cancelled event left out",
                "cancelled events left out");
    reportCount(messages, static_cast<int>(std::min<int64_t>(outside, INT32_MAX)),
                "day outside the years 1900 to 2200 left out: the item does not take it",
                "days outside the years 1900 to 2200 left out: the item does not take them");

    DayTable table;
    std::size_t size = 0;
    // If no year is left after clamping, firstDay - 1 makes the table empty, and the message about
    // no event follows.
    if (!fillDays(expansion, firstDay, firstYear <= lastYear ? lastDay : firstDay - 1, table,
                  size)) {
        std::fprintf(messages,
                     "%sthe holiday file would take more than the first %zu bytes, which is all "
                     "the item reads: take fewer years with --from and --to; nothing written\n",
                     messagePrefix.c_str(), kMaxUserFileBytes);
        return 1;
    }
    if (std::find(table.listed.begin(), table.listed.end(), true) == table.listed.end()) {
        std::fprintf(messages, "%sno %sevent in the years taken: nothing written%s\n",
                     messagePrefix.c_str(), request.timed ? "" : "all-day ",
                     expansion.timedLeftOut > 0 && !request.timed
                         ? " (give --timed to take the timed events)"
                         : "");
        return 1;
    }
    std::string made = holidayFileText(name, path, firstYear, lastYear, expansion.names, table);
    // The exact test, needed because fillDays counts too low.
    if (made.size() > kMaxUserFileBytes) {
        std::fprintf(messages,
                     "%sthe holiday file would take %zu bytes, and the item reads no more than "
                     "the first %zu: take fewer years with --from and --to; nothing written\n",
                     messagePrefix.c_str(), made.size(), kMaxUserFileBytes);
        return 1;
    }
    // Gathered in ascending order, the order in which the days' lines stand in the file.
    std::vector<HolidayDate> listed;
    for (std::size_t i = 0; i < table.listed.size(); ++i) {
        if (table.listed[i]) {
            const CalendarDate d = dateOfDayNumber(table.first + static_cast<int64_t>(i));
            listed.push_back({d.year, d.month, d.day});
        }
    }
    // Reads the finished text with the item's own reader. A name or title holding a word the
    // reader takes as a date would add or change days, and the comparison catches that before the
    // caller gets the text.
    if (holidayFileDates(made) != listed) {
        if (!reportStrayWord(made, messages)) {
            std::fprintf(messages,
                         "%sthe item's holiday-file reader does not read the file as the listed "
                         "days; nothing written\n",
                         messagePrefix.c_str());
        }
        return 1;
    }
    // text is assigned only here, so after a failure the caller still has its old value.
    text = std::move(made);
    return 0;
}
