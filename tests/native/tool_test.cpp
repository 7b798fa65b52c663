/*
 * Runs moonleaf-tool as a separate process through runTool and judges it by its exit status, its
 * standard output and its error text. The holidays listings are checked against worked years, the
 * ends of the year range and the two sets of rules. Those listings then serve as the yardstick for
 * make-fete, whose output is read back with the holiday file reader from settings/holiday_file.h.
 * Other tests compare generated text byte for byte with files kept in the source tree, so a change
 * to the tables or the output format also needs those files made again. The tests share no state
 * and can run in any order.
 */
#include "settings/holiday_file.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The newline is dropped from each line and a final newline adds no empty line, so a listing of 17
// days gives 17 entries and an empty listing gives none.
std::vector<std::string> splitListing(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". Callers put tabs, newlines or a full date in the piece to pin a match to a
// whole field or line.
int countOf(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// The whole output is compared, so order, tab separators and the final newline are all part of the
// format. 4 May 2008 was a Sunday and the 5th is already a holiday, so the substitute day falls on
// the 6th; 23 November was also a Sunday, and its substitute is simply the 24th.
TEST(ToolHolidays, JapanWorkedYear) {
    ToolRun run = runTool({"holidays", "--country", "jp", "2008"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "2008-01-01\tNew Year's Day\n"
                       "2008-01-14\tComing of Age Day\n"
                       "2008-02-11\tNational Foundation Day\n"
                       "2008-03-20\tVernal Equinox Day\n"
                       "2008-04-29\tShowa Day\n"
                       "2008-05-03\tConstitution Memorial Day\n"
                       "2008-05-04\tGreenery Day\n"
                       "2008-05-05\tChildren's Day\n"
                       "2008-05-06\tSubstitute Holiday\n"
                       "2008-07-21\tMarine Day\n"
                       "2008-09-15\tRespect for the Aged Day\n"
                       "2008-09-23\tAutumnal Equinox Day\n"
                       "2008-10-13\tHealth and Sports Day\n"
                       "2008-11-03\tCulture Day\n"
                       "2008-11-23\tLabor Thanksgiving Day\n"
                       "2008-11-24\tSubstitute Holiday\n"
                       "2008-12-23\tThe Emperor's Birthday\n");
}

// The country is joined with an equals sign here and given as a separate argument in the Japanese
// test, so both spellings are covered. No fixed-date holiday of 2008 fell on a weekend, which is
// why the listing has no observed days.
TEST(ToolHolidays, UnitedStatesWorkedYear) {
    ToolRun run = runTool({"holidays", "--country=us", "2008"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "2008-01-01\tNew Year's Day\n"
                       "2008-01-21\tBirthday of Martin Luther King, Jr.\n"
                       "2008-02-18\tWashington's Birthday\n"
                       "2008-05-26\tMemorial Day\n"
                       "2008-07-04\tIndependence Day\n"
                       "2008-09-01\tLabor Day\n"
                       "2008-10-13\tColumbus Day\n"
                       "2008-11-11\tVeterans Day\n"
                       "2008-11-27\tThanksgiving Day\n"
                       "2008-12-25\tChristmas Day\n");
}

// Both years of a range are included, and the years may stand before the options. A range from a
// year to itself equals that single year.
TEST(ToolHolidays, RangesJoinTheYearsInOrder) {
    ToolRun y2009 = runTool({"holidays", "--country", "us", "2009"});
    ToolRun y2010 = runTool({"holidays", "--country", "us", "2010"});
    ToolRun both = runTool({"holidays", "2009", "2010", "--country", "us"});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, y2009.out + y2010.out);
    EXPECT_EQ(runTool({"holidays", "--country", "us", "2009", "2009"}).out, y2009.out);
    EXPECT_NE(countOf(y2009.out, "2009-01-20\tInauguration Day\n"), 0);
    // 1 January 2011 was a Saturday, so its observed day is the Friday before, in 2010. Listing a
    // year therefore has to look at New Year's Day of the following one.
    EXPECT_NE(countOf(y2010.out, "2010-12-31\tNew Year's Day (observed)\n"), 0);

    // A day matching two rules is listed once, under the first.
    ToolRun y2025 = runTool({"holidays", "--country", "us", "2025"});
    // The bare date is counted first, so a second line for that day under another name would fail
    // as well. 20 January 2025 was both the third Monday of the month and Inauguration Day.
    EXPECT_EQ(countOf(y2025.out, "2025-01-20"), 1);
    EXPECT_EQ(countOf(y2025.out, "2025-01-20\tBirthday of Martin Luther King, Jr.\n"), 1);

    // The Japanese rules stop after 2100; the United States rules do not.
    ToolRun jpEnd = runTool({"holidays", "--country", "jp", "2100", "2101"});
    EXPECT_EQ(jpEnd.status, 0);
    EXPECT_EQ(jpEnd.out, runTool({"holidays", "--country", "jp", "2100"}).out);
    EXPECT_EQ(countOf(jpEnd.out, "\n"), 16);
    // A year past the end of the Japanese rules is a success with an empty listing, not an error.
    // With the current law, years outside the tables are refused instead, as the bad-argument
    // cases show.
    ToolRun jpLate = runTool({"holidays", "--country", "jp", "2101"});
    EXPECT_EQ(jpLate.status, 0);
    EXPECT_EQ(jpLate.out, "");
    EXPECT_EQ(jpLate.err, "");
    EXPECT_EQ(countOf(runTool({"holidays", "--country", "us", "2101"}).out,
                      "2101-01-01\tNew Year's Day\n"),
              1);
}

TEST(ToolHolidays, WeekdaysHoldAtBothEndsOfTheYearRange) {
    // 1 January of year 1 was a Monday and 31 December 9999 a Friday: the third Monday of January
    // of year 1 is the 15th, Thanksgiving of 9999 the 25th, and Christmas Day of 9999 is
    // observed on Friday the 24th; the walk from its known month has to reach both ends with the
    // right weekdays.
    ToolRun first = runTool({"holidays", "--country", "us", "1"});
    EXPECT_EQ(first.status, 0);
    EXPECT_NE(countOf(first.out, "0001-01-01\tNew Year's Day\n"), 0);
    // With the 1st a Monday, the Mondays run 1, 8, 15. Years are padded to four digits, so year 1
    // is written 0001.
    EXPECT_NE(countOf(first.out, "0001-01-15\tBirthday of Martin Luther King, Jr.\n"), 0);
    EXPECT_NE(countOf(first.out, "0001-01-20\tInauguration Day\n"), 0);
    ToolRun last = runTool({"holidays", "--country", "us", "9999"});
    EXPECT_EQ(last.status, 0);
    EXPECT_NE(countOf(last.out, "9999-11-25\tThanksgiving Day\n"), 0);
    EXPECT_NE(countOf(last.out, "9999-12-24\tChristmas Day (observed)\n"), 0);
    // This is the observed day of 1 January 10000, a Saturday. The rules must be able to compute
    // that day although 10000 is refused as an argument.
    EXPECT_NE(countOf(last.out, "9999-12-31\tNew Year's Day (observed)\n"), 0);
    ToolRun all = runTool({"holidays", "--country", "us", "1", "9999"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out.substr(0, first.out.size()), first.out);
    EXPECT_EQ(all.out.substr(all.out.size() - last.out.size()), last.out);
    // The tab and the newline make the piece match the full name only, once in each of the 9999
    // years.
    EXPECT_EQ(countOf(all.out, "\tThanksgiving Day\n"), 9999);
}

// An error means three things together: a failing exit status, nothing at all on standard output,
// and a message on standard error. The cases cover missing, repeated and unknown options, years
// that are not plain digits or lie out of range, reversed ranges and too many years. For ranges
// both ends count: 2099 is valid for Japan's current law, but 2099 to 2100 is not. The empty list
// runs the tool with no arguments.
TEST(ToolHolidays, BadArgumentsAreErrorsWithoutOutput) {
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"holidays"}},
        {{"holidays", "2008"}},
        {{"holidays", "--country"}},
        {{"holidays", "--country", "us"}},
        {{"holidays", "--country", "fr", "2008"}},
        {{"holidays", "--country=", "2008"}},
        {{"holidays", "--country", "us", "--country", "jp", "2008"}},
        {{"holidays", "--country", "us", "0"}},
        {{"holidays", "--country", "us", "10000"}},
        {{"holidays", "--country", "us", "2008", "10000"}},
        {{"holidays", "--country", "us", "99999999999999999999"}},
        {{"holidays", "--country", "us", "2009", "2008"}},
        {{"holidays", "--country", "us", "20x8"}},
        {{"holidays", "--country", "us", "2008.0"}},
        {{"holidays", "--country", "us", ""}},
        {{"holidays", "--country", "us", "+2008"}},
        {{"holidays", "--country", "us", "-2008"}},
        {{"holidays", "--country", "us", " 2008"}},
        {{"holidays", "--country", "us", "2008", "2009", "2010"}},
        {{"holidays", "--colour", "us", "2008"}},
        {{"holidays", "-x", "--country", "us", "2008"}},
        {{"holiday", "--country", "us", "2008"}},
        {{}},
        // The rules: 2007 or current, and the years the current-law tables know.
        {{"holidays", "--country", "jp", "--law", "2008", "2008"}},
        {{"holidays", "--country", "jp", "--law", "Current", "2008"}},
        {{"holidays", "--country", "jp", "--law=", "2008"}},
        {{"holidays", "--country", "jp", "2008", "--law"}},
        {{"holidays", "--country", "jp", "--law", "current", "--law", "2007", "2008"}},
        {{"holidays", "--country", "jp", "--law", "current", "1999"}},
        {{"holidays", "--country", "jp", "--law", "current", "2099", "2100"}},
        {{"holidays", "--country", "us", "--law=current", "2101"}},
        {{"holidays", "--country", "us", "--law=current", "1999", "2000"}},
        {{"holidays", "--law", "current", "2008"}},
        {{"make-fete"}},
        {{"make-fete", "2008"}},
        {{"make-fete", "--country", "fr", "2008"}},
        {{"make-fete", "--country", "jp", "--law", "current", "2008"}},
        {{"make-fete", "--country", "jp", "1999", "2008"}},
        {{"make-fete", "--country", "jp", "2100"}},
        {{"make-fete", "--country", "us", "2000", "2101"}},
        {{"make-fete", "--country", "us", "2009", "2008"}},
        {{"make-fete", "--country", "us", "2008", "2009", "2010"}},
        {{"make-fete", "--country", "us", "x2008"}},
    };
    for (const Case& c : cases) {
        // Each argument is shown in brackets so that an empty one or one with a leading space can
        // be seen in a failure message.
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += " [" + arg + "]";
        }
        SCOPED_TRACE(shown);
        ToolRun run = runTool(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.status, -1); // an error exit, not a crash
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

// After the double dash everything is a plain argument. In the second run the country option
// itself comes after it, so no country is set and the command fails.
TEST(ToolHolidays, OptionsEndAtDoubleDash) {
    ToolRun run = runTool({"holidays", "--country", "jp", "--", "2008"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, runTool({"holidays", "--country", "jp", "2008"}).out);
    ToolRun dashed = runTool({"holidays", "--", "--country", "jp", "2008"});
    EXPECT_NE(dashed.status, 0);
    EXPECT_EQ(dashed.out, "");
}

TEST(ToolHolidays, FailedWriteIsAnError) {
    // Both when the output fills the buffer on the way and when only the last flush fails.
    for (const char* to : {"9999", "1"}) {
        // /dev/full opens normally but refuses each write for lack of space, so the shell's
        // redirection succeeds and it is the tool's own output that fails. The error text still
        // arrives, since runTool sends standard error to a separate file.
        ToolRun run = runTool({"holidays", "--country", "us", "1", to}, "/dev/full");
        EXPECT_EQ(run.status, 1) << to;
        EXPECT_NE(run.err, "") << to;
    }
    for (const char* to : {"2100", "2000"}) {
        ToolRun run = runTool({"make-fete", "--country", "us", "2000", to}, "/dev/full");
        EXPECT_EQ(run.status, 1) << to;
        EXPECT_NE(run.err, "") << to;
    }
}

TEST(ToolHolidays, TheLawChoosesTheRules) {
    // 2007, the default, is the item's built-in listing; current is the law of each year.
    ToolRun builtIn = runTool({"holidays", "--country", "jp", "2026"});
    // The default, the separate form and the joined form must give the same text, wherever the
    // option stands among the others.
    EXPECT_EQ(runTool({"holidays", "--country", "jp", "--law", "2007", "2026"}).out, builtIn.out);
    EXPECT_EQ(runTool({"holidays", "--law=2007", "--country", "jp", "2026"}).out, builtIn.out);
    EXPECT_NE(countOf(builtIn.out, "2026-12-23\tThe Emperor's Birthday\n"), 0);
    ToolRun current = runTool({"holidays", "--country", "jp", "--law", "current", "2026"});
    EXPECT_EQ(current.status, 0);
    EXPECT_EQ(current.err, "");
    EXPECT_EQ(countOf(current.out, "2026-12-23"), 0);
    EXPECT_EQ(countOf(current.out, "2026-02-23\tThe Emperor's Birthday\n"), 1);
    // In 2026 Respect for the Aged Day is Monday 21 September and the equinox is the 23rd; the day
    // enclosed by two holidays becomes one itself.
    EXPECT_EQ(countOf(current.out, "2026-09-22\tCitizens' Holiday\n"), 1);
    // Sixteen named holidays, the Citizens' Holiday, and a substitute on 6 May because 3 May 2026
    // is a Sunday make 18 lines.
    EXPECT_EQ(countOf(current.out, "\n"), 18);
    // Two holidays of one day share its line.
    ToolRun us = runTool({"holidays", "--country=us", "--law=current", "2013"});
    // 20 January 2013 was a Sunday, so the inauguration holiday moved to Monday the 21st, which
    // was also the third Monday. The built-in rules list just the first name in such a case; the
    // current law joins both.
    EXPECT_EQ(countOf(us.out, "2013-01-21\tBirthday of Martin Luther King, Jr. and Inauguration "
                              "Day\n"),
              1);
    EXPECT_EQ(countOf(us.out, "2013-01-21"), 1);
    // The whole ranges of the tables.
    EXPECT_EQ(runTool({"holidays", "--country", "jp", "--law", "current", "2000", "2099"}).status,
              0);
    ToolRun usEnd = runTool({"holidays", "--country", "us", "--law", "current", "2100"});
    EXPECT_EQ(usEnd.status, 0);
    // 1 January 2101 is a Saturday, so the last year of the table still has to produce the
    // observed day of a year beyond it.
    EXPECT_NE(countOf(usEnd.out, "2100-12-31\tNew Year's Day (observed)\n"), 0);
}

// The dates of a listing, in its order.
std::vector<HolidayDate> listedDates(const std::string& listing) {
    std::vector<HolidayDate> dates;
    for (const std::string& line : splitListing(listing)) {
        HolidayDate date;
        // The %d conversion reads "08" as decimal despite the leading zero, and the tab after the
        // date ends the third number. The check is an EXPECT because the ASSERT macros work only
        // in functions that return void; a malformed line is reported and the loop goes on.
        EXPECT_EQ(std::sscanf(line.c_str(), "%d-%d-%d", &date.year, &date.month, &date.day), 3)
            << line;
        dates.push_back(date);
    }
    return dates;
}

// Tally filled by the scanning callback in the round-trip test, which reaches it through the
// context pointer.
struct WordCounts {
    int formatWords = 0;
    int badDates = 0;
    int dates = 0;
    int32_t lastFormat = 0;
};

TEST(ToolMakeFete, TheItemsReaderReadsBackExactlyTheListing) {
    struct Case {
        const char* country;
        const char* from;
        const char* to;
    } cases[] = {{"jp", "2018", "2022"}, {"us", "2020", "2025"}, {"jp", "2099", "2099"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << " " << c.from << "-" << c.to);
        // The listing has to ask for the current law, as make-fete uses those rules and refuses a
        // --law option.
        ToolRun listing =
            runTool({"holidays", "--country", c.country, "--law", "current", c.from, c.to});
        ToolRun file = runTool({"make-fete", "--country", c.country, c.from, c.to});
        ASSERT_EQ(file.status, 0);
        EXPECT_EQ(file.err, "");
        const std::vector<HolidayDate> dates = listedDates(listing.out);
        // Without this check, an empty listing and an empty file would compare as equal and prove
        // nothing.
        ASSERT_FALSE(dates.empty());
        EXPECT_EQ(holidayFileDates(file.out), dates);
        // Word by word: one format word, then the dates, and no word that the reader takes for a
        // date and rejects.
        std::u16string text(file.out.begin(), file.out.end());
        WordCounts counts;
        // The lambda captures nothing and gets the counts through the context argument, so the
        // type in its cast must match the object passed last.
        scanHolidayText(
            text,
            [](void* context, const HolidayWord& word) {
                auto& n = *static_cast<WordCounts*>(context);
                n.formatWords += word.kind == HolidayWordKind::Format ? 1 : 0;
                n.badDates += word.kind == HolidayWordKind::BadDate ? 1 : 0;
                n.dates += word.kind == HolidayWordKind::Date ? 1 : 0;
                // The format is stored for every word, not just format words, so after the scan it
                // is the one in force at the end of the text.
                n.lastFormat = word.format;
            },
            &counts);
        EXPECT_EQ(counts.formatWords, 1);
        EXPECT_EQ(counts.badDates, 0);
        EXPECT_EQ(counts.dates, static_cast<int>(dates.size()));
        EXPECT_EQ(counts.lastFormat, DateFormatYearMonthDay);
        // One line per listed day, with the listing's names after the date.
        for (const std::string& line : splitListing(listing.out)) {
            // A listing line such as "2020-01-01", a tab and the names has its date in characters
            // 0 to 9 and the tab at 10, so the names start at 11. The file separates them with "
            // // " instead and ends its lines with a carriage return and a newline.
            const std::string date = line.substr(0, 10);
            const std::string names = line.substr(11);
            EXPECT_EQ(countOf(file.out, date + " // " + names + "\r\n"), 1) << line;
        }
    }
}

TEST(ToolMakeFete, TheShippedFilesAreWhatTheToolMakes) {
    // make holiday-files writes them for every year the tables know.
    struct Case {
        const char* country;
        const char* from;
        const char* to;
    } cases[] = {{"jp", "2000", "2099"}, {"us", "2000", "2100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        std::ifstream shipped(std::string(MOONLEAF_SOURCE_DIR) + "/resources/holidays/fete-" +
                                  c.country + ".txt",
                              std::ios::binary);
        ASSERT_TRUE(shipped.is_open());
        std::stringstream bytes;
        bytes << shipped.rdbuf();
        ToolRun made = runTool({"make-fete", "--country", c.country, c.from, c.to});
        ASSERT_EQ(made.status, 0);
        // The files are read in binary, so line endings count too. Comparing inside EXPECT_TRUE
        // keeps a mismatch from printing a century of holidays twice.
        EXPECT_TRUE(bytes.str() == made.out) << "remake it with make holiday-files";
    }
}

TEST(ToolSettingsReference, TheCommittedPageIsWhatTheValueTableGives) {
    const std::string source = MOONLEAF_SOURCE_DIR;
    std::ifstream committed(source + "/docs/settings.md", std::ios::binary);
    ASSERT_TRUE(committed.is_open());
    std::stringstream page;
    page << committed.rdbuf();
    // The options file is an input of the page as well, so a change to its values also calls for
    // remaking the page.
    const ToolRun made =
        runTool({"settings-reference", source + "/resources/moonleaf-options.reg"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(page.str() == made.out) << "remake it with make settings-reference";
}

TEST(ToolSettingsReference, EveryValueOnceInTableOrderWithWhatTheItemReads) {
    const std::string source = MOONLEAF_SOURCE_DIR;
    const ToolRun shipped =
        runTool({"settings-reference", source + "/resources/moonleaf-options.reg"});
    ASSERT_EQ(shipped.status, 0);
    // Rows: value, group, type, values, absent, first installation, dialog, what it changes. The
    // absent texts are those of an empty key's first load (uilang and link from the empty text);
    // the first installation's are the shipped file's.
    struct Row {
        const char* start;
        const char* absentAndShipped;
    };
    // A sample of rows in the order of the page. The absent and first-installation cells are
    // neighbours, so one piece of text checks both. A colour is shown as red, green, blue and then
    // as the stored number, which has red in its lowest byte: #B04000 is 0x000040B0.
    const Row rows[] = {
        {"| `uilang` | main | REG_SZ, digits |", "| 1 | 2 |"},
        {"| `hdcountry` | main |", "| 2 | 4 |"},
        {"| `nummondisp` | main |", "| 0 | 3 |"},
        {"| `link` | main | REG_SZ, two digits |", "| 0 | 10 |"},
        {"| `bkground` | main |", "| 3 | 3 |"},
        {"| `usdfclrhd` | main |", "| on | on |"},
        {"| `tdbkclrd` | main | REG_DWORD, colour |",
         "| #80FF80 (0x0080FF80) | #80FF80 (0x0080FF80) |"},
        {"| `cday1bkclr` | category |", "| #000000 (0x00000000) | #B04000 (0x000040B0) |"},
        {"| `cday6showinmenu` | category |", "| 0 | 1 |"},
        {"| `link` | appointment |", "| 0 | 10 |"},
        {"| `pastdaymark` | past day |", "| 0 | 0 |"},
    };
    std::size_t at = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        // The newline ties the match to the start of a row, and starting at the previous match
        // makes the search fail when rows are out of order.
        const std::size_t found = shipped.out.find(std::string("\n") + row.start, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of the table's order";
        // The match begins at the newline before the row. With that at 10 and the next newline at
        // 50, the row is the 39 characters from 11 to 49.
        const std::string line =
            shipped.out.substr(found + 1, shipped.out.find('\n', found + 1) - found - 1);
        EXPECT_NE(line.find(row.absentAndShipped), std::string::npos) << line;
        at = found + 1;
    }
    // Only table rows begin with a bar, a space and a backquote, so headings are not counted.
    // Adding or removing a value row changes this number.
    EXPECT_EQ(countOf(shipped.out, "\n| `"), 102) << "one row per value row, link twice";
    EXPECT_EQ(countOf(shipped.out, "\n| `link` |"), 2);

    // Without the file there is no first-installation column; a file that cannot be read is
    // named, and no page is written.
    const ToolRun bare = runTool({"settings-reference"});
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(countOf(bare.out, "first installation"), 0);
    EXPECT_NE(bare.out.find("\n| `uilang` | main | REG_SZ, digits |"), std::string::npos);
    const ToolRun missing = runTool({"settings-reference", source + "/no-such-file.reg"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(countOf(missing.err, "no-such-file.reg"), 0) << missing.err;
}

// Help and version requests win over missing arguments: "holidays --country us" without a year is
// an error, but with --help added it succeeds. The same holds for -V on commands given without
// their other arguments.
TEST(Tool, HelpAndVersion) {
    struct Case {
        std::vector<std::string> args;
        const char* starts;
    } cases[] = {
        {{"--help"}, "usage: moonleaf-tool "},
        {{"-h"}, "usage: moonleaf-tool "},
        {{"--version"}, "moonleaf-tool "},
        {{"holidays", "--help"}, "usage: moonleaf-tool holidays "},
        {{"holidays", "-h"}, "usage: moonleaf-tool holidays "},
        {{"holidays", "--country", "us", "--help"}, "usage: moonleaf-tool holidays "},
        {{"holidays", "--version"}, "moonleaf-tool "},
        {{"make-fete", "--help"}, "usage: moonleaf-tool make-fete "},
        {{"make-fete", "--country", "jp", "-h"}, "usage: moonleaf-tool make-fete "},
        {{"make-fete", "--version"}, "moonleaf-tool "},
        {{"-V"}, "moonleaf-tool "},
        {{"holidays", "-V"}, "moonleaf-tool "},
        {{"make-fete", "--country", "us", "-V"}, "moonleaf-tool "},
        {{"check-fete", "-V"}, "moonleaf-tool "},
        {{"check-lang", "-V", "lang.txt"}, "moonleaf-tool "},
        {{"import-ics", "-V"}, "moonleaf-tool "},
        {{"export-ics", "--help"}, "usage: moonleaf-tool export-ics "},
        {{"export-ics", "-V"}, "moonleaf-tool "},
        {{"show", "-V", "device.reg"}, "moonleaf-tool "},
        {{"settings-reference", "--help"}, "usage: moonleaf-tool settings-reference "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.args.begin());
        ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(run.out.rfind(c.starts, 0), 0u) << run.out;
        EXPECT_EQ(run.out.back(), '\n');
    }
    EXPECT_NE(countOf(runTool({"--help"}).out, "holidays"), 0);
    EXPECT_NE(countOf(runTool({"holidays", "--help"}).out, "--country us|jp"), 0);
    EXPECT_NE(countOf(runTool({"holidays", "--help"}).out, "--law 2007|current"), 0);
    EXPECT_NE(countOf(runTool({"--help"}).out, "make-fete"), 0);
    EXPECT_EQ(runTool({"--version"}).out, runTool({"holidays", "--version"}).out);
    EXPECT_EQ(runTool({"-V"}).out, runTool({"--version"}).out);
}

// The country code is a code, not a word to spell exactly: either case names the same country.
TEST(ToolHolidays, TheCountryTakesEitherCase) {
    const ToolRun lower = runTool({"holidays", "--country", "jp", "2026"});
    ASSERT_EQ(lower.status, 0);
    for (const char* code : {"JP", "Jp", "jP"}) {
        SCOPED_TRACE(code);
        const ToolRun run = runTool({"holidays", "--country", code, "2026"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, lower.out);
    }
    EXPECT_EQ(runTool({"make-fete", "--country=US", "2026"}).out,
              runTool({"make-fete", "--country=us", "2026"}).out);
    // A longer code is not cut to its first two letters. Status 2 marks a wrong argument here,
    // whereas failed writes and unreadable files give 1.
    EXPECT_EQ(runTool({"holidays", "--country", "JPN", "2026"}).status, 2);
}

} // namespace
