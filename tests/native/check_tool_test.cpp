/*
 * Runs the tool's check-fete and check-lang commands on small files and compares exit status,
 * output and error text with what is expected, often to the byte. A test hands raw bytes to
 * fixture(), passes the path it returns to runTool(), and reads status, out and err from the
 * ToolRun that comes back. The bytes carry the case: encoding, byte-order mark, line ends, odd
 * spaces and broken sequences. Fixtures lie in a folder named by process and test, which a global
 * test environment removes after the last test. Because whole outputs are compared, a change of
 * wording in the tool has to be made here too.
 */
#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A fixture file in a folder of this test's own under the temporary folder: the tests run side
// by side, and several checkouts may run them at once, so no two write the same file.
std::string fixtureFolders() {
    // Worked out afresh on each call, but the process id stays the same during a run, so fixture()
    // and the final removal name the same folder.
    return testing::TempDir() + "moonleaf-check-" + std::to_string(::getpid()) + "/";
}

// Writes the bytes and returns the full path. Call it only from inside a running test, since the
// folder takes the current test's name and GoogleTest has no current test outside one. A second
// call with the same name in one test replaces the file, so run the tool on the first before
// writing the next.
std::string fixture(const std::string& name, const std::string& bytes) {
    const std::string folder =
        fixtureFolders() + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // Makes the run's folder and the test's folder below it as needed; folders that exist already
    // are no error, so a test may write several fixtures.
    std::filesystem::create_directories(folder);
    const std::string path = folder + name;
    // Binary mode keeps "\r\n" and bytes such as 0xFF as given, and a std::string is written to
    // its full length, so the zero bytes of UTF-16 get through. The unnamed stream is closed at
    // the end of the statement, so the file is complete before the tool opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The fixture folders of this run are removed when it ends.
class FixtureFolders : public testing::Environment {
  public:
    // Removing a folder that was never made is no error, so a run whose tests wrote no fixture
    // ends cleanly too.
    void TearDown() override { std::filesystem::remove_all(fixtureFolders()); }
};
// The variable is there to make the call happen before main starts the tests. GoogleTest owns the
// environment from here on and deletes it, so it must not be deleted here.
testing::Environment* const kFixtureFolders = testing::AddGlobalTestEnvironment(new FixtureFolders);

// Dates are read day first until a format word changes that: 25/12/2008 is added, while 12/25/2008
// on the second line fails with month 25. After format=3 the month comes first, so the same word
// now means 25 December, which is already listed. Positions are line:column counted from 1:
// "25-12-2008 " takes 11 columns, so the next word stands at 2:12.
TEST(ToolCheckFete, AccountsForEveryWord) {
    const std::string path =
        fixture("fete1.txt", "25/12/2008 // Christmas\r\n"
                             "25-12-2008 12/25/2008 format=3 12/25/2008 format9\n"
                             "1/1/09 1/1/1899 32/1/2009 \xFF\n");
    const ToolRun run = runTool({"check-fete", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "fete1.txt: read as UTF-8\n"
                       "line 3: bytes that are not UTF-8, read as U+FFFD\n"
                       "1:1 25/12/2008 \xE2\x86\x92 added 2008-12-25\n"
                       "1:12 // \xE2\x86\x92 ignored: starts with \"/\"\n"
                       "1:15 Christmas \xE2\x86\x92 ignored: not a date or a format word\n"
                       "2:1 25-12-2008 \xE2\x86\x92 already listed\n"
                       "2:12 12/25/2008 \xE2\x86\x92 ignored: month 25\n"
                       "2:23 format=3 \xE2\x86\x92 format is now 3\n"
                       "2:32 12/25/2008 \xE2\x86\x92 already listed\n"
                       "2:43 format9 \xE2\x86\x92 format stays 3 (no 1, 2 or 3 after it)\n"
                       "3:1 1/1/09 \xE2\x86\x92 ignored: two-digit year\n"
                       "3:8 1/1/1899 \xE2\x86\x92 ignored: year 1899 (the item takes 1900 to "
                       "2200)\n"
                       "3:17 32/1/2009 \xE2\x86\x92 ignored: month 32\n"
                       "3:27 \xEF\xBF\xBD \xE2\x86\x92 ignored: not a date or a format word\n"
                       "dates: 1\n"
                       "2008-12-25\n");
}

// With the day or the month first, the last number is taken as the year, so 2026-05-01 fails on
// "01" and 2026/5/1 on "1". The hint is added only when the word read year first would be a whole
// date; 2026-13-01 has no month 13 and gets none.
TEST(ToolCheckFete, AYearFirstDateUnderAnotherFormatIsNamedWithItsRemedy) {
    const std::string hint = " (a year-first date: put format=2 before it)";
    const std::string arrow = " \xE2\x86\x92 ignored: ";
    struct Case {
        const char* file;
        std::string line; // the account of the date word
    };
    const Case cases[] = {
        {"2026-05-01 Labour day", "1:1 2026-05-01" + arrow + "two-digit year" + hint},
        {"format=3 2026/5/1", "1:10 2026/5/1" + arrow + "one-digit year" + hint},
        {"2026.5.1", "1:1 2026.5.1" + arrow + "one-digit year" + hint},
        // No whole date with the year first.
        {"1/1/09", "1:1 1/1/09" + arrow + "two-digit year"},
        {"2026-13-01", "1:1 2026-13-01" + arrow + "two-digit year"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool({"check-fete", fixture("fete3.txt", c.file)});
        EXPECT_EQ(run.status, 0);
        // The line breaks on both sides make this match a whole line. Without the last one, a case
        // that expects no hint would also pass when the hint is printed.
        EXPECT_NE(run.out.find("\n" + c.line + "\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\ndates: 0\n"), std::string::npos) << run.out;
    }
}

// The first date is read day first, as it stands before format=2, and gives 2009-02-31. The other
// two are read year first and are one and the same day. The output is sorted by date and not by
// place in the file, so 2008-05-03 comes first and appears once.
TEST(ToolCheckFete, DatesOnlyInOrderWithTheStoredThirtyFirstOfFebruary) {
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("31/2/2009 format=2 2008/5/3 2008/5/3\n")) {
        // A zero byte after each character makes UTF-16LE only because this text is plain ASCII.
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    const std::string path = fixture("fete2.txt", utf16);
    const ToolRun run = runTool({"check-fete", "--dates", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2008-05-03\n2009-02-31\n");
    // The first 46 characters end inside the word "mark"; enough to show that the byte-order mark
    // was recognised, without comparing the account that follows.
    EXPECT_EQ(runTool({"check-fete", path}).out.substr(0, 46),
              "fete2.txt: read as UTF-16LE with byte-order ma");
}

// The literals are broken after escapes such as \x80 because a hex escape takes in all hex digits
// that follow it: "\x80" and "1/1/2009" in one literal would read as a different, too large
// escape.
TEST(ToolCheckFete, WordsEndAtTheUnicodeSpacesToo) {
    // 元日, a full-width space, a date; 成人の日 and a no-break space; an ogham space mark, a
    // narrow no-break space; a zero-width space is no space: its word stays whole.
    const std::string path = fixture("fete1.txt", "\xE5\x85\x83\xE6\x97\xA5\xE3\x80\x80"
                                                  "1/1/2009\n"
                                                  "\xE6\x88\x90\xE4\xBA\xBA\xE3\x81\xAE\xE6\x97\xA5"
                                                  "\xC2\xA0"
                                                  "12/1/2009\xE1\x9A\x80"
                                                  "11/2/2009\xE2\x80\xAF"
                                                  "x\xE2\x80\x8B"
                                                  "2/2/2009\n");
    const ToolRun run = runTool({"check-fete", path});
    EXPECT_EQ(run.status, 0);
    // Columns count characters and not bytes: 元日 and the full-width space are nine bytes but three
    // columns, so the date stands at 1:4. On the second line, four characters and the no-break
    // space put 12/1/2009 at 2:6.
    EXPECT_EQ(run.out, "fete1.txt: read as UTF-8\n"
                       "1:1 \xE5\x85\x83\xE6\x97\xA5 \xE2\x86\x92 ignored: not a date or a format "
                       "word\n"
                       "1:4 1/1/2009 \xE2\x86\x92 added 2009-01-01\n"
                       "2:1 \xE6\x88\x90\xE4\xBA\xBA\xE3\x81\xAE\xE6\x97\xA5 \xE2\x86\x92 "
                       "ignored: not a date or a format word\n"
                       "2:6 12/1/2009 \xE2\x86\x92 added 2009-01-12\n"
                       "2:16 11/2/2009 \xE2\x86\x92 added 2009-02-11\n"
                       "2:26 x\xE2\x80\x8B"
                       "2/2/2009 \xE2\x86\x92 ignored: not a date or a format word\n"
                       "dates: 3\n"
                       "2009-01-01\n2009-01-12\n2009-02-11\n");
}

TEST(ToolCheckFiles, UnmarkedUtf16IsReadAsUtf8AndNamed) {
    // "1/1/2009\n" as UTF-16 in either byte order, saved without its mark.
    std::string little, big;
    for (char c : std::string("1/1/2009\n")) {
        // The braces append two characters, the zero one included; appending a string literal
        // would stop at the zero.
        little += {c, '\0'};
        big += {'\0', c};
    }
    const std::string told = "looks like UTF-16 without a byte-order mark; save it with one";
    for (const std::string& bytes : {little, big}) {
        const std::string fete = fixture("fete2.txt", bytes);
        const ToolRun words = runTool({"check-fete", fete});
        EXPECT_EQ(words.status, 0);
        // The inner find gives the end of the first line and the outer one the end of the second,
        // so exactly the first two lines are compared. Zero bytes and ASCII are valid UTF-8, hence
        // no note about bad bytes comes between them.
        EXPECT_EQ(words.out.substr(0, words.out.find('\n', words.out.find('\n') + 1) + 1),
                  "fete2.txt: read as UTF-8\n" + told + "\n");
        EXPECT_NE(words.out.find("dates: 0\n"), std::string::npos) << words.out;
        // With --dates the output holds dates alone, so the remark about the encoding goes to the
        // error text, with the command and the full path before it.
        const ToolRun dates = runTool({"check-fete", "--dates", fete});
        EXPECT_EQ(dates.out, "");
        EXPECT_EQ(dates.err, "moonleaf-tool check-fete: " + fete + " " + told + "\n");
        const std::string lang = fixture("lang.txt", bytes);
        EXPECT_NE(runTool({"check-lang", lang}).out.find("\n" + told + "\n"), std::string::npos);
        EXPECT_EQ(runTool({"check-lang", "--texts", lang}).err,
                  "moonleaf-tool check-lang: " + lang + " " + told + "\n");
    }
    // With the mark, big-endian reads as it is.
    const ToolRun marked = runTool({"check-fete", fixture("fete3.txt", "\xFE\xFF" + big)});
    EXPECT_EQ(marked.out, "fete3.txt: read as UTF-16BE with byte-order mark\n"
                          "1:1 1/1/2009 \xE2\x86\x92 added 2009-01-01\n"
                          "dates: 1\n"
                          "2009-01-01\n");
    EXPECT_EQ(marked.err, "");
    // A UTF-8 file is never taken for UTF-16.
    EXPECT_EQ(runTool({"check-fete", fixture("fete1.txt", "1/1/2009\n")}).out.find(told),
              std::string::npos);
}

// A day the month does not have is stored as the item stores it, with a word that it shows on no
// day; a day the month has, the last of a leap February among them, takes no such word.
TEST(ToolCheckFete, NotesADayTheMonthDoesNotHave) {
    const ToolRun run = runTool({"check-fete", fixture("fete-days.txt", "format=2 2026/2/30 "
                                                                        "2024/2/29 2026/2/29 "
                                                                        "2026/4/31 2026/12/31\n")});
    EXPECT_EQ(run.status, 0);
    // The closing list holds the days that do not exist as well, five in all, and is in date
    // order: 2026-02-29 comes before 2026-02-30 although the file names them the other way round.
    EXPECT_EQ(run.out, "fete-days.txt: read as UTF-8\n"
                       "1:1 format=2 \xE2\x86\x92 format is now 2\n"
                       "1:10 2026/2/30 \xE2\x86\x92 added 2026-02-30 (the month has 28 days; the "
                       "item stores it and shows it on no day)\n"
                       "1:20 2024/2/29 \xE2\x86\x92 added 2024-02-29\n"
                       "1:30 2026/2/29 \xE2\x86\x92 added 2026-02-29 (the month has 28 days; the "
                       "item stores it and shows it on no day)\n"
                       "1:40 2026/4/31 \xE2\x86\x92 added 2026-04-31 (the month has 30 days; the "
                       "item stores it and shows it on no day)\n"
                       "1:50 2026/12/31 \xE2\x86\x92 added 2026-12-31\n"
                       "dates: 5\n"
                       "2024-02-29\n2026-02-29\n2026-02-30\n2026-04-31\n2026-12-31\n");
}

// The help shows the arrow that the account prints.
TEST(ToolCheckFete, TheHelpShowsThePrintedArrow) {
    const ToolRun help = runTool({"check-fete", "--help"});
    EXPECT_NE(help.out.find(" \xE2\x86\x92 added YYYY-MM-DD"), std::string::npos) << help.out;
    // This covers the whole help text, so "->" anywhere in it, not just in the sample line, fails
    // the test.
    EXPECT_EQ(help.out.find("->"), std::string::npos);
}

// The texts start from the English names and only accepted lines replace them: ShortSunday stays
// "Su", as its line lacks the "=". Order is taken without one and in capitals. A leading tab
// counts as part of the key, which makes it unknown.
TEST(ToolCheckLang, AccountsForEveryLine) {
    const std::string path = fixture("lang.txt", "\xEF\xBB\xBF// German\n"
                                                 "Month03 = \"M\xC3\xA4rz\"\n"
                                                 "ORDER 2\n"
                                                 "Month13=\"x\"\n"
                                                 "ShortSunday \"So\"\n"
                                                 "LongMonday=\"Montag\"\n"
                                                 "\tShortMonday=\"Mo\"\n"
                                                 "ShortTuesday=\"Dienstag ist lang\"\n"
                                                 "ShortFriday=\"Fr\\\x01\n"
                                                 "\n");
    const ToolRun run = runTool({"check-lang", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "lang.txt: read as UTF-8 with signature\n"
                       "1: comment\n"
                       "2: sets Month03\n"
                       "3: sets Order to 2 (year before the month name)\n"
                       "4: ignored: unknown key \"Month13\"\n"
                       "5: ignored: no \"=\" after the key\n"
                       "6: accepted LongMonday (long weekday names are not shown)\n"
                       "7: ignored: unknown key \"\\u0009ShortMonday\"\n"
                       "8: sets ShortTuesday, cut to 9 characters\n"
                       "9: sets ShortFriday (no closing '\"': the value runs to the end of the "
                       "line)\n"
                       "10: empty\n"
                       "texts:\n"
                       "Month01=January\nMonth02=February\nMonth03=M\xC3\xA4rz\nMonth04=April\n"
                       "Month05=May\nMonth06=June\nMonth07=July\nMonth08=August\n"
                       "Month09=September\nMonth10=October\nMonth11=November\n"
                       "Month12=December\n"
                       "ShortSunday=Su\nShortMonday=Mo\nShortTuesday=Dienstag \nShortWednesday=We\n"
                       "ShortThursday=Th\nShortFriday=Fr\\\\\\u0001\nShortSaturday=Sa\n"
                       "Order=2\n");
}

// Order takes one character: 2 sets the year first, anything else the month name first, and
// the account says when what was written is neither 1 nor 2.
TEST(ToolCheckLang, NotesAnOrderThatIsNeitherOneNorTwo) {
    // The value is the first character after the "=" and any spaces, so in Order="2" it is the
    // quotation mark, which gives 1. The full-width digit two is three bytes in UTF-8, yet it is
    // quoted whole as one character and is not taken for a 2.
    struct Case {
        const char* line;
        const char* account;
    } cases[] = {
        {"Order=1", "1: sets Order to 1 (month name before the year)\n"},
        {"Order = 2", "1: sets Order to 2 (year before the month name)\n"},
        {"Order=3", "1: sets Order to 1 (month name before the year) (\"3\" is neither 1 nor 2: "
                    "taken as 1)\n"},
        {"Order=\"2\"", "1: sets Order to 1 (month name before the year) (\"\"\" is neither 1 "
                        "nor 2: taken as 1)\n"},
        {"Order=", "1: sets Order to 1 (month name before the year) (no value after it: taken as "
                   "1)\n"},
        {"Order=\xEF\xBC\x92",
         "1: sets Order to 1 (month name before the year) (\"\xEF\xBC\x92\" is "
         "neither 1 nor 2: taken as 1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ToolRun run = runTool({"check-lang", fixture("lang-order.txt", c.line)});
        EXPECT_EQ(run.status, 0);
        const std::size_t start = run.out.find('\n') + 1;
        // Skips the line that names the encoding and takes the next one with its line break. The
        // fixtures have no line break at their end, so this also shows that an unfinished last
        // line is read.
        EXPECT_EQ(run.out.substr(start, run.out.find('\n', start) + 1 - start), c.account);
    }
}

TEST(ToolCheckLang, TextsOnlyEscapeWhatWouldNotShow) {
    // U+2028, U+FEFF inside a value, a lone surrogate from UTF-16, and a character beyond the
    // basic plane, which stands as UTF-8.
    std::u16string text = u"Month01=\"a\u2028b\uFEFF\xD800\U0001F600\"\nOrder=1";
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first, as the FF FE mark announces; the character beyond the basic plane is two
        // units here and goes out as four bytes.
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    const ToolRun run = runTool({"check-lang", "--texts", fixture("lang16.txt", utf16)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
              "Month01=a\\u2028b\\ufeff\\ud800\xF0\x9F\x98\x80\n");
    EXPECT_NE(run.out.find("\nOrder=1\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nShortSaturday=Sa\n"), std::string::npos);
}

// Status 1 stands for a file that cannot be read as text, status 2 for a wrong command line; in
// both cases nothing is printed to the output. /dev/zero never comes to an end, so the tool has to
// refuse it before reading.
TEST(ToolCheckFiles, MissingFilesAndBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const std::string missing = testing::TempDir() + "no-such-file.txt";
    const Case cases[] = {
        {{"check-fete", missing}, 1, "moonleaf-tool check-fete: cannot open"},
        {{"check-lang", "--texts", missing}, 1, "moonleaf-tool check-lang: cannot open"},
        {{"check-fete"}, 2, "moonleaf-tool check-fete: missing FILE"},
        {{"check-lang", "a", "b"}, 2, "moonleaf-tool check-lang: unexpected argument 'b'"},
        {{"check-fete", "--texts", "a"}, 2, "moonleaf-tool check-fete: unknown option '--texts'"},
        {{"check-lang", "--dates", "a"}, 2, "moonleaf-tool check-lang: unknown option '--dates'"},
        // Only a file is read: a directory or a device would read as an empty file or as
        // whatever it gives.
        {{"check-fete", testing::TempDir()}, 1, "moonleaf-tool check-fete: '"},
        {{"check-lang", testing::TempDir()}, 1, "moonleaf-tool check-lang: '"},
        {{"check-fete", "--dates", "/dev/null"},
         1,
         "moonleaf-tool check-fete: '/dev/null' is a "
         "device or a pipe, not a text file"},
        {{"check-lang", "--texts", "/dev/zero"},
         1,
         "moonleaf-tool check-lang: '/dev/zero' is a "
         "device or a pipe, not a text file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(run.out, "");
        // Searching backwards from position 0 can match only at the very start, so the expected
        // text is a prefix. For the directory cases it stops at the opening quote, as the
        // temporary path differs between machines.
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
    // A pipe without a writer: refused at once, not waited on.
    const std::string pipe = testing::TempDir() + "fete-pipe-" + std::to_string(getpid());
    // The pipe lies outside the fixture folders, so the test removes it itself. If it cannot be
    // made, the test stops here, since the checks below would mean nothing.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const ToolRun fromPipe = runTool({"check-fete", pipe});
    std::remove(pipe.c_str());
    EXPECT_EQ(fromPipe.status, 1);
    EXPECT_EQ(fromPipe.err,
              "moonleaf-tool check-fete: '" + pipe + "' is a device or a pipe, not a text file\n");
    const ToolRun directory = runTool({"check-fete", testing::TempDir()});
    EXPECT_NE(directory.err.find("' is a directory, not a text file\n"), std::string::npos)
        << directory.err;
    // "--" ends the options: what follows is the file, whatever it looks like.
    const std::string plain = fixture("fete3.txt", "1/1/2009");
    EXPECT_EQ(runTool({"check-fete", "--dates", "--", plain}).out, "2009-01-01\n");
    // After "--" the word --dates is a file name, and as no such file is there the status is 1; a
    // status of 2 would mean it was still taken as an option.
    EXPECT_EQ(runTool({"check-fete", "--", "--dates"}).status, 1);
    // Help needs no FILE: it ends with 0 where the bare command ends with 2.
    EXPECT_EQ(runTool({"check-fete", "--help"}).status, 0);
}

} // namespace
