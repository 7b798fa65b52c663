// moonleaf-tool import-marks: the days of a calendar's events (birthdays, trips, the days a user
// keeps in a desktop or phone calendar) as the day marks of one custom-day category, written as a
// registry file that the registry editor of the desktop or of the device imports. Each month's
// mask is the one already stored (a settings export or a Wine prefix) with the new days added, so
// that importing the file keeps every mark the device had.
#include "settings/day_marks.h"
#include "settings/reg_file.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "tools/ics_common.h"
#include "tools/ics_import.h"
#include "tools/item_export.h"
#include "tools/tool_commands.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCommand = "import-marks";

constexpr const char* kUsage =
    "usage: moonleaf-tool import-marks --category N [--from YEAR] [--to YEAR] [--timed]\n"
    "                                  [--merge REGFILE | --prefix DIR] [--name TEXT]\n"
    "                                  [--out FILE] FILE.ics\n"
    "\n"
    "Writes a registry file that marks every day of the events of an iCalendar file\n"
    "(RFC 5545) with the custom-day category N (1 to 6), for the registry editor of the\n"
    "desktop or of the device to import: one month key per month with a marked day, its\n"
    "cdayNDWORD mask holding the new days and every day the category already marks there.\n"
    "Events are taken as import-ics takes them (RRULE, RDATE, EXDATE and RECURRENCE-ID\n"
    "expanded, cancelled events left out, timed events only with --timed). The file is\n"
    "'Windows Registry Editor Version 5.00' in UTF-16 with its mark, the form the editor\n"
    "exports and export-ics reads. A day outside the years 1000 to 9999, whose month key\n"
    "name would not be the month's alone, is refused.\n"
    "\n"
    "options:\n"
    "  --category N  the category to mark the days with, 1 to 6 (required)\n"
    "  --merge REGFILE  add to the marks of this registry export of the device\n"
    "                (REGEDIT4 or version 5.00, UTF-8 or UTF-16 with its mark)\n"
    "  --prefix DIR  add to the marks stored in the Wine prefix DIR (its system.reg)\n"
    "                (without --merge or --prefix, the masks hold the new days only)\n"
    "  --name TEXT   also name the category TEXT (at most 255 characters)\n"
    "  --from YEAR   the first year to take (default: the first year of the events)\n"
    "  --to YEAR     the last year to take (default: the last year of the events; required\n"
    "                when an event repeats without end)\n"
    "  --timed       take each timed event on the date it starts, in its own time zone\n"
    "  --out FILE    write the registry file to FILE (default: stdout)\n"
    "  -h, --help    show this help and exit\n"
    "  -V, --version show the version and exit\n";

// The month keys hold four-digit years: with fewer digits, 200 November and 2001 January would
// both be the key 20011.
constexpr int kFirstMarkYear = 1000;
// A fifth digit would blur the names as well: year 20081 with February and year 2008 with December
// would both be the key 200812.
constexpr int kLastMarkYear = 9999;
constexpr std::size_t kPathCapacity = 96;
constexpr std::size_t kNameCapacity = 16;

// A missing option arrives as a null pointer, so that is tested before the first character is
// read. On false the usage message is already printed and category is left as it was.
bool readCategory(const char* text, int& category) {
    if (text == nullptr) {
        toolUsageError(kCommand, "missing --category N");
        return false;
    }
    // One digit and nothing more is accepted: "12" fails on its second character. The bounds
    // matter beyond the message, because category - 1 later indexes the masks of a DayMarkStore.
    if (text[0] < '1' || text[0] > '0' + kCategoryCount || text[1] != '\0') {
        toolUsageError(kCommand, "--category takes a category from 1 to 6, not", text);
        return false;
    }
    category = text[0] - '0';
    return true;
}

// The name as the REG_SZ bytes of a text with its null; false after a usage message when it is
// not UTF-8 text of one line or longer than a category name may be.
bool readName(const char* text, std::vector<uint8_t>& bytes) {
    std::u16string wide;
    if (!appendUtf16(text, wide)) {
        toolUsageError(kCommand, "--name takes UTF-8 text, not", text);
        return false;
    }
    for (char16_t c : wide) {
        if (c < 0x20 || c == 0x7F) {
            toolUsageError(kCommand, "--name takes a name of one line, not", oneLine(text).c_str());
            return false;
        }
    }
    // The count is in UTF-16 units with the closing null, so a character beyond U+FFFF takes two
    // places.
    if (wide.size() + 1 > kCategoryNameCapacity) {
        toolUsageError(kCommand, "--name takes at most 255 characters, not", text);
        return false;
    }
    // REG_SZ data is UTF-16 with the low byte first: U+00E9 becomes E9 00, and a surrogate pair
    // becomes four bytes.
    for (char16_t c : wide) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The null also keeps the vector from being empty for an accepted name, which is how
    // runImportMarksCommand tells a name given from none.
    bytes.push_back(0);
    bytes.push_back(0);
    return true;
}

RegFileValue dwordValue(const char16_t* name, uint32_t number) {
    RegFileValue value;
    value.name = name;
    value.type = kRegDword;
    // Low byte first, as REG_DWORD data is stored: the mask 0x4001, for days 1 and 15, becomes 01
    // 40 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        value.bytes.push_back(static_cast<uint8_t>(number >> shift));
    }
    return value;
}

} // namespace

// Works in stages, each of which ends the command on failure: arguments, stored marks, calendar,
// month masks, then the registry file. The output is handed over in the last statement, so an
// earlier error leaves the --out file untouched.
int runImportMarksCommand(int argc, char** argv) {
    const char* categoryText = nullptr;
    const char* fromText = nullptr;
    const char* toText = nullptr;
    const char* mergePath = nullptr;
    const char* prefix = nullptr;
    const char* nameText = nullptr;
    const char* outPath = nullptr;
    bool timed = false;
    // An option with a value fills a text pointer, which stays null when the option is absent;
    // --timed takes no value and sets a flag instead.
    ToolOption options[] = {
        {"--category", &categoryText}, {"--from", &fromText},       {"--to", &toText},
        {"--merge", &mergePath},       {"--prefix", &prefix},       {"--name", &nameText},
        {"--out", &outPath},           {"--timed", nullptr, &timed}};
    std::vector<const char*> operands;
    if (int status = readToolCommandLine(kCommand, kUsage, options, 1, argc, argv, operands);
        status >= 0) {
        return status;
    }
    if (operands.empty()) {
        return toolUsageError(kCommand, "missing FILE.ics");
    }
    int category = 0;
    int from = 1;
    int to = 9999;
    std::vector<uint8_t> name;
    if (!readCategory(categoryText, category) ||
        !readYearRange(kCommand, fromText, toText, from, to) ||
        (nameText != nullptr && !readName(nameText, name))) {
        return kUsageError;
    }
    if (mergePath != nullptr && prefix != nullptr) {
        return toolUsageError(kCommand, "give --merge REGFILE or --prefix DIR, not both");
    }
    // The marks stored now, as the item reads them.
    memoryRegistryReset();
    // With neither option, no loader runs and the registry stays as just emptied, so the masks
    // start from nothing. With one of them, the loader must finish before loadMonthMarks is called
    // below. A source that cannot be loaded ends the command, since a file made without its marks
    // would erase them on import.
    if ((mergePath != nullptr && !loadItemExport(kCommand, mergePath)) ||
        (prefix != nullptr && !loadPrefixRegistry(kCommand, prefix))) {
        return 1;
    }

    const char* path = operands[0];
    std::string bytes;
    if (!readInputFile(kCommand, path, bytes, kMaxCalendarFileBytes)) {
        return 1;
    }
    // The texts travel with the numbers because from and to hold usable years even when no option
    // was given: a null text is what sets a default apart from a year the user asked for.
    CalendarImportRequest request;
    request.command = kCommand;
    request.path = path;
    request.fromText = fromText;
    request.toText = toText;
    request.from = from;
    request.to = to;
    request.timed = timed;
    CalendarDays ics;
    if (int status = importCalendarDays(bytes, request, ics, stderr); status != 0) {
        return status;
    }
    // Notices go to stderr, as stdout may be carrying the registry file.
    if (ics.cancelledLeftOut > 0) {
        std::fprintf(stderr, "moonleaf-tool import-marks: %d cancelled event%s left out\n",
                     ics.cancelledLeftOut, ics.cancelledLeftOut == 1 ? "" : "s");
    }
    // The days of the years taken, by month: bit d - 1 for day d.
    std::map<std::pair<int, int>, uint32_t> months;
    for (const CalendarDate& date : ics.days) {
        // This filter comes before the check of the month key years, so a day in the year 999 is
        // passed over with --from 2000 and refused only when the years taken include it.
        if (date.year < from || date.year > to) {
            continue;
        }
        if (date.year < kFirstMarkYear || date.year > kLastMarkYear) {
            std::fprintf(stderr,
                         "moonleaf-tool import-marks: %s: the day %04d-%02d-%02d lies outside "
                         "the years 1000 to 9999 that the item's month keys hold: take the years "
                         "wanted with --from and --to; nothing written\n",
                         path, date.year, date.month, date.day);
            return 1;
        }
        // A month's first day creates its mask as 0, and the OR makes a repeated day harmless:
        // events on the 1st, the 15th and the 15th again give 0x4001. Day 31 takes bit 30, so a
        // month fits in 32 bits. The map's order puts the month keys in date order in the file.
        months[{date.year, date.month}] |= 1U << (date.day - 1);
    }
    // An empty result is an error, not an empty file. The count of timed events joins this message
    // because leaving them out may be the reason; otherwise it gets its own line below.
    if (months.empty()) {
        std::fprintf(stderr, "moonleaf-tool import-marks: %s: no day to mark in the years taken",
                     path);
        if (ics.timedLeftOut > 0) {
            std::fprintf(stderr, " (%d timed event%s left out: --timed takes them)",
                         ics.timedLeftOut, ics.timedLeftOut == 1 ? "" : "s");
        }
        std::fputs("; nothing written\n", stderr);
        return 1;
    }
    if (ics.timedLeftOut > 0) {
        std::fprintf(stderr,
                     "moonleaf-tool import-marks: %d timed event%s left out: --timed takes "
                     "them\n",
                     ics.timedLeftOut, ics.timedLeftOut == 1 ? "" : "s");
    }

    RegFile out;
    char16_t text[kPathCapacity];
    if (!name.empty()) {
        // For category 3 this yields the subkey customdate3 and the value cday3name. The single
        // digit suffices because readCategory lets through 1 to 6.
        const char16_t digit[2] = {static_cast<char16_t>(u'0' + category), u'\0'};
        RegFileKey key;
        key.path = std::u16string(kItemKeyPath) + u"\\customdate" + digit;
        RegFileValue value;
        value.name = std::u16string(u"cday") + digit + u"name";
        value.type = kRegSz;
        value.bytes = std::move(name);
        key.values.push_back(std::move(value));
        out.keys.push_back(std::move(key));
    }
    char16_t valueName[kNameCapacity];
    monthMarkValueName(valueName, kNameCapacity, category);
    for (const auto& [month, days] : months) {
        DayMarkStore store;
        // A fresh store for each month keeps one month's marks from carrying over into the next.
        loadMonthMarks(store, month.first, month.second);
        if (!monthMarkKeyPath(text, kPathCapacity, category, month.first, month.second)) {
            std::fprintf(stderr, "moonleaf-tool import-marks: no month key for %d-%02d\n",
                         month.first, month.second);
            return 1;
        }
        RegFileKey key;
        key.path = text;
        // Importing a value replaces the whole of it, so the mask must be the union of old and
        // new. With day 2 stored (0x2) and days 1 and 15 new (0x4001), the file holds 0x4003.
        // Other categories' masks in the store are not written.
        key.values.push_back(dwordValue(valueName, store.masks[category - 1] | days));
        out.keys.push_back(std::move(key));
    }
    return writeToolOutput(kCommand, regFileText(out), outPath);
}
