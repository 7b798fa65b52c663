// moonleaf-tool export-ics: the custom days a user marked on the device, as an iCalendar file
// that every calendar program reads, from a settings export or a Wine prefix's registry. The
// item's own loading code reads the names, the masks and the holiday choice.
#include "calendar/dates.h"
#include "calendar/holidays.h"
#include "calendar/month_walk.h"
#include "settings/custom_holidays.h"
#include "settings/day_marks.h"
#include "settings/holiday_choice.h"
#include "settings/settings.h"
#include "tools/ics_common.h"
#include "tools/item_export.h"
#include "tools/month_keys.h"
#include "tools/tool_commands.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* kCommand = "export-ics";

constexpr const char* kUsage =
    "usage: moonleaf-tool export-ics [--from YEAR] [--to YEAR] [--holidays] [--out FILE]\n"
    "                                REGFILE | --prefix DIR\n"
    "\n"
    "Writes an iCalendar file (RFC 5545) of the custom days marked on the device: one\n"
    "all-day event per marked day and category, its SUMMARY and CATEGORIES the category's\n"
    "name (\"Category N\" while it has none), its UID made from the category, the date and\n"
    "the item's key, so that a calendar that imports the file twice keeps one event.\n"
    "REGFILE is a registry export of the device (REGEDIT4 or 'Windows Registry Editor\n"
    "Version 5.00', UTF-8 or UTF-16 with its mark); only the item's key and its subkeys\n"
    "are read.\n"
    "\n"
    "options:\n"
    "  --prefix DIR  read the registry of the Wine prefix DIR (its system.reg, as Wine last\n"
    "                saved it) in place of REGFILE\n"
    "  --from YEAR   the first year to take (default: every marked year)\n"
    "  --to YEAR     the last year to take\n"
    "  --holidays    add the holidays the item shows as events of the category \"Holidays\":\n"
    "                the days its holiday file gave, or the days of the hdcountry rules in\n"
    "                --from..--to (default: the years of the marked days)\n"
    "  --out FILE    write the calendar to FILE (default: stdout)\n"
    "  -h, --help    show this help and exit\n"
    "  -V, --version show the version and exit\n";

constexpr const char* kHolidayCategory = "Holidays";

// The item's key as a dotted name, the device part of every UID.
std::string uidDomain() {
    // Built from the last part of the key path to the first, in lower case and joined by dots: a
    // path "A\Bc" gives "bc.a". The result is part of each UID, so changing it makes calendars
    // take a repeated import as new events.
    std::string domain;
    const std::string path = utf8Of(kItemKeyPath);
    size_t end = path.size();
    while (true) {
        // The search starts just before the separator handled last, so each round finds the one to
        // its left.
        const size_t slash = path.rfind('\\', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        for (size_t i = begin; i < end; ++i) {
            const char c = path[i];
            domain.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        if (slash == std::string::npos) {
            return domain;
        }
        domain.push_back('.');
        end = slash;
    }
}

// One event still to be made. The days are gathered in a list first, so the calendar is built only
// after the settings and the holiday years have been checked.
struct ExportDay {
    int year, month, day;
    std::string summary;
    std::string category;
    std::string uidPart; // cdayN or holiday
};

// libical writes a CATEGORIES value as a list, its commas and semicolons as they are, so that a
// name holding them would read back as several categories. Each event carries the stand-in
// "moonleaf-category-N" (N the place of its category in the list) that the written calendar's
// line is then replaced with, the name escaped as TEXT.
std::string categoryStandIn(std::size_t index) {
    std::string standIn = "moonleaf-category-";
    standIn += std::to_string(index);
    return standIn;
}

// The CATEGORIES line of one category's name: backslash, comma, semicolon and a line break
// escaped, folded after 75 octets at a character's start, lines ended CR LF.
std::string categoriesLine(const std::string& name) {
    std::string line = "CATEGORIES:";
    for (const char c : name) {
        if (c == '\\' || c == ',' || c == ';') {
            line += '\\';
        }
        if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    constexpr std::size_t kLineOctets = 75;
    std::string folded;
    std::size_t octets = 0;
    for (const char c : line) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (octets >= kLineOctets && !continuation) {
            folded += "\r\n ";
            octets = 1;
        }
        folded += c;
        ++octets;
    }
    return folded + "\r\n";
}

// The written calendar with each stand-in line replaced by its category's line.
std::string withCategoryLines(std::string text, const std::vector<std::string>& categories) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // A whole line of its own: a SUMMARY that ends with the same text stays as it is.
        std::string standIn = "\nCATEGORIES:";
        standIn += categoryStandIn(i);
        standIn += "\r\n";
        std::string line = "\n";
        line += categoriesLine(categories[i]);
        for (std::size_t at = text.find(standIn); at != std::string::npos;
             at = text.find(standIn, at + line.size())) {
            text.replace(at, standIn.size(), line);
        }
    }
    return text;
}

void addEvent(icalcomponent* calendar, const ExportDay& d, const icaltimetype& stamp,
              const std::string& domain, const std::string& categoryStandInText) {
    icaltimetype start = icaltime_null_date();
    start.year = d.year;
    start.month = d.month;
    start.day = d.day;
    icaltimetype end = start;
    icaltime_adjust(&end, 1, 0, 0, 0);
    char uid[160];
    std::snprintf(uid, sizeof uid, "%s-%04d%02d%02d@%s", d.uidPart.c_str(), d.year, d.month, d.day,
                  domain.c_str());
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(start));
    icalcomponent_add_property(event, icalproperty_new_dtend(end));
    icalcomponent_add_property(event, icalproperty_new_summary(d.summary.c_str()));
    icalcomponent_add_property(event, icalproperty_new_categories(categoryStandInText.c_str()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(calendar, event);
}

bool inRange(int year, int from, int to) {
    return year >= from && year <= to;
}

// The marked days of every category, in category order and then date order; a bit beyond the
// month's length is not a day and is left out.
void collectMarkedDays(const Settings& settings, int from, int to, std::vector<ExportDay>& days,
                       int& firstYear, int& lastYear) {
    // The month keys as the export has them, before reading a month creates its six keys.
    std::vector<MonthKey> monthKeys[kCategoryCount];
    for (int n = 1; n <= kCategoryCount; ++n) {
        monthKeys[n - 1] = categoryMonthKeys(n);
    }
    for (int n = 1; n <= kCategoryCount; ++n) {
        const std::u16string name(settings.categories[n - 1].name);
        char fallback[24];
        std::snprintf(fallback, sizeof fallback, "Category %d", n);
        // Serves as both SUMMARY and CATEGORIES. oneLine takes out control characters that a
        // stored name may hold.
        const std::string label = name.empty() ? fallback : oneLine(utf8Of(name));
        char part[8];
        std::snprintf(part, sizeof part, "cday%d", n);
        for (const MonthKey& key : monthKeys[n - 1]) {
            if (!inRange(key.year, from, to)) {
                continue;
            }
            DayMarkStore store;
            loadMonthMarks(store, key.year, key.month);
            for (int day = 1; day <= daysInMonth(key.year, key.month); ++day) {
                if (dayCarriesMark(store, n, day)) {
                    days.push_back({key.year, key.month, day, label, label, part});
                    // Narrows the span of years to those with a marked day, for the holiday rules
                    // that may run afterwards.
                    firstYear = std::min(firstYear, key.year);
                    lastYear = std::max(lastYear, key.year);
                }
            }
        }
    }
}

// Has two sources. A holiday file leaves stored months with a mask of days and no names, so each
// of its days is called "Holiday"; the country rules are computed day by day and can name the day.
void collectHolidays(const Settings& settings, int from, int to, std::vector<ExportDay>& days) {
    if (usesHolidayFile(settings.hdcountry)) {
        for (const MonthKey& key : holidayMonthKeys()) {
            if (!inRange(key.year, from, to)) {
                continue;
            }
            CustomHolidayStore store;
            loadHolidayMonth(store, key.year, key.month);
            for (int day = 1; day <= daysInMonth(key.year, key.month); ++day) {
                // Bit 0 is day 1, so day 4 is tested with a shift by 3.
                if ((store.mask >> (day - 1) & 1U) != 0) {
                    days.push_back(
                        {key.year, key.month, day, "Holiday", kHolidayCategory, "holiday"});
                }
            }
        }
        return;
    }
    // Visits each day of each month from January of the first year, so the caller must give a
    // sensible span of years here; the file branch above is bounded by the months that exist.
    for (MonthWalk walk = walkToMonth(from, 1); walk.facts.year <= to; walkMonthForward(walk)) {
        for (int day = 1; day <= walk.facts.dayCount; ++day) {
            if (!isRuleHoliday(settings.hdcountry, walk.facts, day)) {
                continue;
            }
            // isRuleHoliday alone decides whether the day counts, and the name is just its label,
            // with "Holiday" when there is none. The caller lets only hdcountry 1 and 2 reach this
            // point, so anything but 1 means Japan.
            const char* name = settings.hdcountry == 1 ? usHolidayName(walk.facts, day)
                                                       : japanHolidayName(walk.facts, day);
            days.push_back({walk.facts.year, walk.facts.month, day,
                            name != nullptr ? name : "Holiday", kHolidayCategory, "holiday"});
        }
    }
}

} // namespace

int runExportIcsCommand(int argc, char** argv) {
    const char* prefix = nullptr;
    bool holidays = false;
    ToolOption options[] = {{"--prefix", &prefix}, {"--holidays", nullptr, &holidays}};
    std::vector<const char*> operands;
    YearFileOptions years;
    if (int status =
            readYearFileCommandLine(kCommand, kUsage, options, 1, argc, argv, operands, years);
        status >= 0) {
        return status;
    }
    const char* fromText = years.fromText;
    const char* toText = years.toText;
    const int from = years.from;
    const int to = years.to;
    if (int status = loadSettingsSource(kCommand, operands, prefix); status >= 0) {
        return status;
    }
    Settings settings;
    loadAllSettingsAtCreation(settings);

    std::vector<ExportDay> days;
    int firstYear = 9999;
    int lastYear = 1;
    collectMarkedDays(settings, from, to, days, firstYear, lastYear);
    const bool ruleHolidays = settings.hdcountry == 1 || settings.hdcountry == 2;
    if (holidays && !ruleHolidays && !usesHolidayFile(settings.hdcountry)) {
        std::fprintf(stderr, "moonleaf-tool export-ics: hdcountry %d shows no holidays\n",
                     static_cast<int>(settings.hdcountry));
    } else if (holidays) {
        // The rules run over the years asked for, or else the years of the marked days.
        const int holidayFrom = fromText != nullptr ? from : firstYear;
        const int holidayTo = toText != nullptr ? to : lastYear;
        if (!usesHolidayFile(settings.hdcountry) && holidayFrom > holidayTo) {
            return toolUsageError(kCommand, "no marked days: give --from and --to for the "
                                            "holidays");
        }
        collectHolidays(settings, usesHolidayFile(settings.hdcountry) ? from : holidayFrom,
                        usesHolidayFile(settings.hdcountry) ? to : holidayTo, days);
    }

    if (days.empty()) {
        // A calendar holds at least one component; one without would be no calendar at all.
        std::fprintf(stderr, "moonleaf-tool export-ics: no marked day%s: nothing written\n",
                     fromText != nullptr || toText != nullptr ? " in the years asked for" : "");
        return 1;
    }
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Moonleaf//moonleaf-tool//EN"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype stamp =
        icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
    const std::string domain = uidDomain();
    std::vector<std::string> categories;
    for (const ExportDay& day : days) {
        auto found = std::find(categories.begin(), categories.end(), day.category);
        if (found == categories.end()) {
            found = categories.insert(categories.end(), day.category);
        }
        addEvent(calendar, day, stamp, domain,
                 categoryStandIn(static_cast<std::size_t>(found - categories.begin())));
    }
    const bool valid = icalrestriction_check(calendar) != 0;
    std::string text;
    if (char* ical = icalcomponent_as_ical_string_r(calendar)) {
        text = withCategoryLines(ical, categories);
        icalmemory_free_buffer(ical);
    }
    icalcomponent_free(calendar);
    if (!valid || text.empty()) {
        std::fputs("moonleaf-tool export-ics: libical does not take the calendar made; nothing "
                   "written\n",
                   stderr);
        return 1;
    }
    return writeToolOutput(kCommand, text, years.outPath);
}
