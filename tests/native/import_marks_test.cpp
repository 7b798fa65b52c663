// moonleaf-tool import-marks run as a user runs it: a device's export and a calendar in, a
// registry file out, imported over the device's key as the registry editor imports it (every key
// created, every value written) and read back by the item's own mask loading.
#include "tool_files.h"
#include "settings/day_marks.h"
#include "settings/reg_file.h"
#include "settings/registry.h"
#include "settings/registry_memory.h"
#include "settings/settings.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Several tests reuse names such as marks.reg and device.reg, so each one writes its file before
// reading it and relies on nothing from an earlier test.
std::string scratch(const std::string& name) {
    return scratchIn("marks", name);
}

std::string fixture(const std::string& name, const std::string& bytes) {
    return fixtureIn("marks", name, bytes);
}

// Left without its closing bracket, so that a caller ends it with "]" for the item's own key or
// with a subkey path and "]" for one below it.
const std::string kKey = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf";

// Events are written with plain \n and get the CRLF line ends of the calendar format here. The \n
// that ends the last event adds no blank line, since getline yields nothing after it.
std::string calendar(const std::string& events) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Calendar//EN\r\n";
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        text += line + "\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The start is YYYYMMDD, and the uid serves as the summary too. Extra property lines in more must
// end with their own \n, because END:VEVENT follows directly. With no DTEND the event covers its
// start day alone.
std::string allDay(const std::string& uid, const std::string& start, const std::string& more = "") {
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20240101T000000Z\nDTSTART;VALUE=DATE:" + start +
           "\nSUMMARY:" + uid + "\n" + more + "END:VEVENT\n";
}

// (category, year, month) -> mask, as the item reads them.
using Masks = std::map<std::tuple<int, int, int>, uint32_t>;

// The registry editor's import of each file in turn over an empty registry, then every month
// key of every category read as the item reads it.
Masks importedMasks(const std::vector<std::string>& regPaths) {
    // Empties the registry first, so that marks of an earlier call cannot show up. It is not
    // emptied afterwards: nameOf reads the category name from what this call leaves behind.
    memoryRegistryReset();
    for (const std::string& path : regPaths) {
        const RegFile file = parseRegFile(readAll(path));
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // function has to return its masks.
        EXPECT_TRUE(file.ok) << path << ":" << file.errorLine << ": " << file.error;
        EXPECT_TRUE(applyRegFile(file));
    }
    // The month keys the files made, before reading a month creates the keys of all six.
    std::vector<std::tuple<int, int, int>> keys;
    const std::u16string item = kItemKeyPath;
    for (int n = 1; n <= kCategoryCount; ++n) {
        // The category becomes a single digit, which holds only while kCategoryCount stays below
        // ten.
        const std::u16string category = item + u"\\customdate" + static_cast<char16_t>(u'0' + n);
        for (const std::u16string& name : memorySubkeys(category)) {
            // A month key is a four-digit year followed by the month without padding: "20255"
            // splits into 2025 and 5, "202512" into 2025 and 12. A name with no number after the
            // year makes stoi throw, which fails the test.
            keys.emplace_back(n, std::stoi(std::string(name.begin(), name.begin() + 4)),
                              std::stoi(std::string(name.begin() + 4, name.end())));
        }
    }
    Masks masks;
    for (const auto& [n, year, month] : keys) {
        // A new store for each key, so that no mask read for one month can pass for that of the
        // next.
        DayMarkStore store;
        loadMonthMarks(store, year, month);
        // Categories count from 1 in the key names and in Masks, but from 0 in the store.
        masks[{n, year, month}] = store.masks[n - 1];
    }
    return masks;
}

// importedMasks is called for its effect on the registry and its masks are dropped. The category
// counts from 1 here, while loadCategoryName takes it from 0.
std::string nameOf(const std::string& regPath, int category) {
    importedMasks({regPath});
    char16_t name[kCategoryNameCapacity] = {};
    loadCategoryName(category - 1, name);
    std::string utf8;
    for (const char16_t* p = name; *p != u'\0'; ++p) {
        utf8.push_back(static_cast<char>(*p)); // the names of these tests are ASCII
    }
    return utf8;
}

// Category 2's marks of a device: the first and last day of a month, the 29th of a leap
// February, the turn of a year, every day of a month, and a year far from today.
const Masks kCategoryTwo = {
    {{2, 2024, 2}, 0x10000001}, {{2, 2025, 1}, 0x40000000}, {{2, 2025, 12}, 0x40000000},
    {{2, 2026, 1}, 0x00000001}, {{2, 2026, 7}, 0x7FFFFFFF}, {{2, 1987, 11}, 0x00208000},
};

// The text of more comes right after the header of the item's key, so value lines at its start
// belong to that key. It may then open sections of its own, as the merge test does. The month
// sections follow in map order: category, year, month.
std::string deviceExport(const Masks& masks, const std::string& more = "") {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n" + kKey + "]\r\n" + more;
    char line[160];
    for (const auto& [at, mask] : masks) {
        const auto [n, year, month] = at;
        // For {2, 2025, 12} and 0x40000000 this writes the section customdate2\202512 with
        // "cday2DWORD"=dword:40000000. Year and month go unpadded, the form importedMasks splits
        // again.
        std::snprintf(line, sizeof line,
                      "\r\n%s\\customdate%d\\%d%d]\r\n\"cday%dDWORD\"=dword:%08x\r\n", kKey.c_str(),
                      n, year, month, n, mask);
        text += line;
    }
    return text;
}

TEST(ToolImportMarks, ACategoryExportedToACalendarComesBackMaskForMask) {
    // Bit d-1 of a mask stands for day d, so 0x10000001 in February 2024 is the 1st and the 29th,
    // and 0x40000000 is the 31st. The masks pass through calendar events and back, so a day
    // shifted by one or a run of days cut short would change a number.
    const std::string device = fixture("device.reg", deviceExport(kCategoryTwo));
    const std::string ics = scratch("category2.ics");
    const ToolRun exported = runTool({"export-ics", "--out", ics, device});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string marks = scratch("marks.reg");
    const ToolRun run = runTool({"import-marks", "--category", "2", "--out", marks, ics});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readAll(marks).substr(0, 2), "\xFF\xFE") << "the editor's UTF-16 with its mark";
    EXPECT_EQ(importedMasks({marks}), kCategoryTwo);
    // Into another category, the same days.
    const ToolRun five = runTool({"import-marks", "--category=5", ics}, shellQuoted(marks));
    ASSERT_EQ(five.status, 0) << five.err;
    Masks expected;
    for (const auto& [at, mask] : kCategoryTwo) {
        expected[{5, std::get<1>(at), std::get<2>(at)}] = mask;
    }
    EXPECT_EQ(importedMasks({marks}), expected);
}

TEST(ToolImportMarks, MergingKeepsEveryMarkTheDeviceHad) {
    // The device: category 2 and 1 in March, bits beyond February's days and bit 31 (kept as
    // the item keeps them), a mask stored as 3 bytes (read zero-extended, as the item reads it).
    const std::string more = "\"cday2txclr\"=dword:000000ff\r\n\r\n" + kKey +
                             "\\customdate2\\20255]\r\n\"cday2DWORD\"=hex:04,00,01\r\n";
    // May is missing from this map because more carries it as raw bytes: 04,00,01 read from the
    // lowest byte up is 0x00010004, the 3rd and the 17th.
    const Masks device = {{{2, 2025, 3}, 0x00000005},
                          {{1, 2025, 3}, 0x00000003},
                          {{2, 2025, 2}, 0xF0000000},
                          {{6, 2025, 7}, 0x00000008}};
    const std::string reg = fixture("device.reg", deviceExport(device, more));
    // DTEND is exclusive, so the trip covers the 2nd to the 4th of March, 0x0000000E. The fair
    // adds 1 February, the third event 1 May and the last 4 July.
    const std::string ics =
        fixture("trips.ics", calendar(allDay("trip", "20250302", "DTEND;VALUE=DATE:20250305\n") +
                                      allDay("fair", "20250201") + allDay("may", "20250501") +
                                      allDay("summer", "20250704")));
    const std::string marks = scratch("marks.reg");
    const ToolRun run =
        runTool({"import-marks", "--category", "2", "--merge", reg, ics}, shellQuoted(marks));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Each month of category 2 is the old mask OR the new days: March 0x5 | 0xE = 0xF, February
    // 0xF0000000 | 0x1, May 0x00010004 | 0x1. July is new for category 2, although category 6
    // already had the same day marked.
    const Masks merged = {{{2, 2025, 3}, 0x0000000F}, {{1, 2025, 3}, 0x00000003},
                          {{2, 2025, 2}, 0xF0000001}, {{2, 2025, 5}, 0x00010005},
                          {{2, 2025, 7}, 0x00000008}, {{6, 2025, 7}, 0x00000008}};
    EXPECT_EQ(importedMasks({reg, marks}), merged);
    // The file alone holds the months it marks and nothing of the other categories.
    EXPECT_EQ(importedMasks({marks}), (Masks{{{2, 2025, 2}, 0xF0000001},
                                             {{2, 2025, 3}, 0x0000000F},
                                             {{2, 2025, 5}, 0x00010005},
                                             {{2, 2025, 7}, 0x00000008}}));

    // The same device as a Wine prefix's registry, its key in the 32-bit view.
    const std::string prefix = scratch("prefix");
    // The directory must exist before the fixture writes system.reg into it.
    std::filesystem::create_directories(prefix);
    std::string wine = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    // Wine's file names keys from below HKEY_LOCAL_MACHINE and doubles each backslash, so this is
    // kKey in another spelling, again without the closing bracket.
    const std::string base = "[Software\\\\Wow6432Node\\\\Microsoft\\\\Today\\\\Items\\\\Moonleaf";
    char line[200];
    for (const auto& [at, mask] : device) {
        const auto [n, year, month] = at;
        std::snprintf(line, sizeof line,
                      "%s\\\\customdate%d\\\\%d%d] 1734567890\n\"cday%dDWORD\"=dword:%08x\n\n",
                      base.c_str(), n, year, month, n, mask);
        wine += line;
    }
    wine += base + "\\\\customdate2\\\\20255] 1734567890\n\"cday2DWORD\"=hex:04,00,01\n";
    fixture("prefix/system.reg", wine);
    const ToolRun fromPrefix =
        runTool({"import-marks", "--category", "2", "--prefix", prefix, "--out", marks, ics});
    ASSERT_EQ(fromPrefix.status, 0) << fromPrefix.err;
    // The .reg export still serves as the device here. Only the source of the old marks has
    // changed, so the result must be the same as with --merge.
    EXPECT_EQ(importedMasks({reg, marks}), merged);
}

TEST(ToolImportMarks, NamesTheCategoryAndTakesTheYearsAskedFor) {
    // A yearly event with no end, begun long before the years asked for, and a timed event on 5
    // January 2026, which is taken only with --timed.
    const std::string ics = fixture(
        "birthdays.ics",
        calendar(allDay("birthday", "19800412", "RRULE:FREQ=YEARLY\n") +
                 "BEGIN:VEVENT\nUID:call\nDTSTAMP:20240101T000000Z\nDTSTART:20260105T093000Z\n"
                 "SUMMARY:call\nEND:VEVENT\n"));
    const std::string marks = scratch("marks.reg");
    // The name holds quotes and a backslash, which a .reg string must escape. Reading it back
    // through nameOf shows that they survive the writing and the parsing.
    const ToolRun run =
        runTool({"import-marks", "--category", "3", "--from", "2025", "--to", "2026", "--name",
                 "Birthdays \"and\" \\ more", "--out", marks, ics});
    ASSERT_EQ(run.status, 0) << run.err;
    // A timed event left out is only a notice: the status stays 0 and the file is written.
    EXPECT_EQ(run.err, "moonleaf-tool import-marks: 1 timed event left out: --timed takes them\n");
    // Both end years are included. 12 April is bit 11, and January 2026 is absent because its one
    // event is timed.
    EXPECT_EQ(importedMasks({marks}), (Masks{{{3, 2025, 4}, 1U << 11}, {{3, 2026, 4}, 1U << 11}}));
    EXPECT_EQ(nameOf(marks, 3), "Birthdays \"and\" \\ more");
    const ToolRun timed = runTool(
        {"import-marks", "--category", "3", "--from", "2026", "--to", "2026", "--timed", ics},
        shellQuoted(marks));
    ASSERT_EQ(timed.status, 0) << timed.err;
    // With --timed the 5th of January appears as bit 4, and April 2025 is gone because the years
    // now start at 2026.
    EXPECT_EQ(importedMasks({marks}), (Masks{{{3, 2026, 1}, 1U << 4}, {{3, 2026, 4}, 1U << 11}}));
}

TEST(ToolImportMarks, RefusesWhatItCannotMarkAndWritesNothing) {
    const std::string ics = fixture("one.ics", calendar(allDay("one", "20250101")));
    // One day outside the range next to a good one: the whole file is refused, not just that day.
    // Month keys are split after four digits, so an unpadded 999 and 12 would read as year 9991,
    // month 2.
    const std::string early =
        fixture("early.ics", calendar(allDay("one", "09991231") + allDay("two", "20250101")));
    const std::string timedOnly =
        fixture("timed.ics", calendar("BEGIN:VEVENT\nUID:t\nDTSTAMP:20240101T000000Z\n"
                                      "DTSTART:20250105T093000Z\nSUMMARY:t\nEND:VEVENT\n"));
    const std::string device = fixture("device.reg", deviceExport(kCategoryTwo));
    // A well-formed registry file without the item's key, so the refusal comes from the absent key
    // and not from a parse error.
    const std::string other =
        fixture("other.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n");
    const std::string out = fixture("kept.reg", "the user's file");
    const std::string usage = "Try 'moonleaf-tool import-marks --help'.\n";
    const std::string prefix = "moonleaf-tool import-marks: ";
    // Status 2 is a wrong command line, whose message ends with the usage hint. Status 1 is input
    // that cannot be used, reported without the hint.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // "12" shows that the whole argument is read, not its first digit. The name of 256 characters
    // is one over the limit, and \xC3 followed by "(" is a UTF-8 lead byte without its
    // continuation. The line break in "two\nlines" is shown as a space, which keeps the message on
    // one line.
    for (const Case& c : std::vector<Case>{
             {{ics}, 2, prefix + "missing --category N\n" + usage},
             {{"--category", "0", ics},
              2,
              prefix + "--category takes a category from 1 to 6, not '0'\n" + usage},
             {{"--category", "7", ics},
              2,
              prefix + "--category takes a category from 1 to 6, not '7'\n" + usage},
             {{"--category", "12", ics},
              2,
              prefix + "--category takes a category from 1 to 6, not '12'\n" + usage},
             {{"--category", "", ics},
              2,
              prefix + "--category takes a category from 1 to 6, not ''\n" + usage},
             {{"--category", "2"}, 2, prefix + "missing FILE.ics\n" + usage},
             {{"--category", "2", "--merge", device, "--prefix", "/nonexistent", ics},
              2,
              prefix + "give --merge REGFILE or --prefix DIR, not both\n" + usage},
             {{"--category", "2", "--name", std::string(256, 'x'), ics},
              2,
              prefix + "--name takes at most 255 characters, not '" + std::string(256, 'x') +
                  "'\n" + usage},
             {{"--category", "2", "--name", "two\nlines", ics},
              2,
              prefix + "--name takes a name of one line, not 'two lines'\n" + usage},
             {{"--category", "2", "--name", "\xC3(", ics},
              2,
              prefix + "--name takes UTF-8 text, not '\xC3('\n" + usage},
             {{"--category", "2", early},
              1,
              prefix + early +
                  ": the day 0999-12-31 lies outside the years 1000 to 9999 that the item's "
                  "month keys hold: take the years wanted with --from and --to; nothing written\n"},
             {{"--category", "2", timedOnly},
              1,
              prefix + timedOnly +
                  ": no day to mark in the years taken (1 timed event left out: --timed takes "
                  "them); nothing written\n"},
             {{"--category", "2", "--from", "2026", "--to", "2025", ics},
              2,
              prefix + "--from comes after --to\n" + usage},
             {{"--category", "2", "--from", "2026", "--to", "2030", ics},
              1,
              prefix + ics + ": no day to mark in the years taken; nothing written\n"},
             {{"--category", "2", "--merge", other, ics},
              1,
              prefix + "'" + other +
                  "' holds no Moonleaf key "
                  "(HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf)\n"},
         }) {
        // Every case names the existing file as its output, so a refusal that came after opening
        // it for writing would show as lost content in the last check.
        std::vector<std::string> args = {"import-marks", "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(readAll(out), "the user's file");
    }
    // The early day is taken once the years leave it out.
    const ToolRun later = runTool({"import-marks", "--category", "2", "--from", "1000", early});
    EXPECT_EQ(later.status, 0) << later.err;
}

} // namespace
