/*
 * Checks which program file and parameter string are prepared for a start, without starting
 * anything. The SchedulerStart fixture hands prepareSchedulerStart a folder, a scheduler number, a
 * date and the callback installed, which stands in for the file system. The callback receives
 * nothing but a path, so what it finds and what it was asked lie in two globals. The tests set
 * g_installed before a call and read g_probed after it, clearing the log between calls where the
 * order or number of questions matters.
 */
#include "item/program_starts.h"

#include "labelsmith/launch_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Narrows the text so that it compares with plain literals and prints readably on failure. Units
// of 128 and above become '?', so a stray wide character shows up instead of being cut down to
// some other letter.
std::string ascii(const char16_t* text) {
    std::string out;
    for (; *text != u'\0'; ++text) {
        out += *text < 128 ? static_cast<char>(*text) : '?';
    }
    return out;
}

// Makes a string of the pointer, so that EXPECT_EQ compares characters and not addresses.
std::u16string text(const char16_t* value) {
    return value;
}

// The path must be shorter than the buffer, to leave room for the null. If it is not, the
// assertion leaves only this helper, with the folder unchanged, and the calling test runs on.
void setFolder(char16_t (&folder)[kProgramFilesCapacity], const std::u16string& path) {
    ASSERT_LT(path.size(), static_cast<std::size_t>(kProgramFilesCapacity));
    std::copy(path.begin(), path.end(), folder);
    folder[path.size()] = u'\0';
}

// The files that the presence test finds, and every file that it was asked about.
std::set<std::u16string> g_installed;
std::vector<std::u16string> g_probed;

// Logs the path before answering, so paths that were not found are recorded too. The comparison is
// exact, including upper and lower case.
bool installed(const char16_t* path) {
    g_probed.push_back(path);
    return g_installed.count(path) != 0;
}

struct ParameterCase {
    int32_t year, month, day;
    const char* calendar;
    const char* spaced;
};

constexpr ParameterCase kParameterCases[] = {
    {2008, 3, 5, "calendar -vd -d20080305", "-d 2008 03 05"},
    {2009, 1, 19, "calendar -vd -d20090119", "-d 2009 01 19"},
    {2008, 10, 3, "calendar -vd -d20081003", "-d 2008 10 03"},
    {2008, 12, 25, "calendar -vd -d20081225", "-d 2008 12 25"},
    {2009, 1, 9, "calendar -vd -d20090109", "-d 2009 01 09"},
    {2008, 11, 15, "calendar -vd -d20081115", "-d 2008 11 15"},
    {2008, 9, 10, "calendar -vd -d20080910", "-d 2008 09 10"},
    {2010, 10, 10, "calendar -vd -d20101010", "-d 2010 10 10"},
    {1999, 12, 31, "calendar -vd -d19991231", "-d 1999 12 31"},
    {2000, 1, 1, "calendar -vd -d20000101", "-d 2000 01 01"},
};

// Both forms are written into the same buffer, the longer one first: 23 characters, then 13. The
// second comparison therefore also shows that the new text ends with its own null and leaves no
// tail of the first.
TEST(SchedulerParameters, MonthAndDayAlwaysTakeTwoDigits) {
    for (const ParameterCase& c : kParameterCases) {
        SCOPED_TRACE(c.calendar);
        char16_t parameters[kStartParametersCapacity];
        ASSERT_TRUE(formatSchedulerParameters(parameters, ParameterFamily::Calendar, c.year,
                                              c.month, c.day));
        EXPECT_EQ(ascii(parameters), c.calendar);
        ASSERT_TRUE(
            formatSchedulerParameters(parameters, ParameterFamily::Spaced, c.year, c.month, c.day));
        EXPECT_EQ(ascii(parameters), c.spaced);
    }
}

class SchedulerStart : public ::testing::Test {
  protected:
    // The two globals outlive each test, so they are emptied here; otherwise files and questions
    // of an earlier test would leak into the next.
    void SetUp() override {
        setFolder(folder, u"\\Program Files");
        g_installed.clear();
        g_probed.clear();
    }
    // The same start is used for each call within a test, so a refused call has to clear what a
    // successful one left there. The checks for an empty file after a refusal rely on this.
    bool prepare(int32_t scheduler, int32_t year, int32_t month, int32_t day) {
        return prepareSchedulerStart(start, folder, scheduler, year, month, day, installed);
    }
    char16_t folder[kProgramFilesCapacity] = {};
    ProgramStart start;
};

// Scheduler 1 is a bare file name with no folder in front of it, which is why neither the callback
// nor the folder plays a part.
TEST_F(SchedulerStart, TheDeviceCalendarNeedsNoPresenceTest) {
    ASSERT_TRUE(prepare(1, 2009, 1, 9));
    EXPECT_EQ(text(start.file), u"poutlook.exe");
    EXPECT_EQ(ascii(start.parameters), "calendar -vd -d20090109");
    EXPECT_TRUE(g_probed.empty());
    // Not even the Program Files folder matters.
    setFolder(folder, u"");
    ASSERT_TRUE(prepare(1, 2008, 12, 25));
    EXPECT_EQ(text(start.file), u"poutlook.exe");
    EXPECT_EQ(ascii(start.parameters), "calendar -vd -d20081225");
}

TEST_F(SchedulerStart, SaiSukeTakesTheSpacedParameters) {
    g_installed = {u"\\Program Files\\SaiSuke2007\\Saisuke.exe"};
    ASSERT_TRUE(prepare(4, 2008, 11, 15));
    EXPECT_EQ(text(start.file), u"\\Program Files\\SaiSuke2007\\Saisuke.exe");
    EXPECT_EQ(ascii(start.parameters), "-d 2008 11 15");
    ASSERT_TRUE(prepare(4, 2008, 10, 3));
    EXPECT_EQ(ascii(start.parameters), "-d 2008 10 03");
}

// Scheduler 2 has two candidate files, tried in a fixed order until one is found; schedulers 3 and
// 4 have one each. A program that belongs to another scheduler is neither tested nor started, even
// when it is the only one present.
TEST_F(SchedulerStart, PresenceTestsDecideWhatStarts) {
    const std::u16string first = u"\\Program Files\\OffisnailDate\\OffisnailDate.exe";
    const std::u16string second = u"\\Program Files\\OffisnailDate\\OffisnailDate6.exe";
    const std::u16string plus = u"\\Program Files\\Offisnail\\Date+\\OffisnailDate+.exe";
    const std::u16string saisuke = u"\\Program Files\\SaiSuke2007\\Saisuke.exe";
    struct Case {
        int32_t scheduler;
        std::set<std::u16string> installed;
        std::u16string started; // empty: nothing starts
        std::vector<std::u16string> probed;
    };
    // With scheduler 2 and only the second file installed, the first path is asked and missed,
    // then the second is asked and started, so both are in the log. With both installed the log
    // stops after the first.
    const Case cases[] = {
        {2, {first, second}, first, {first}},       {2, {first}, first, {first}},
        {2, {second}, second, {first, second}},     {2, {}, u"", {first, second}},
        {2, {plus, saisuke}, u"", {first, second}}, {3, {plus}, plus, {plus}},
        {3, {first, second, saisuke}, u"", {plus}}, {4, {saisuke}, saisuke, {saisuke}},
        {4, {first, plus}, u"", {saisuke}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ascii(c.started.c_str()) + " for " + std::to_string(c.scheduler));
        g_installed = c.installed;
        g_probed.clear();
        EXPECT_EQ(prepare(c.scheduler, 2008, 12, 25), !c.started.empty());
        // A row that starts nothing follows one that did, so this also catches a path left over
        // from the row before.
        EXPECT_EQ(text(start.file), c.started);
        EXPECT_EQ(g_probed, c.probed);
        if (!c.started.empty()) {
            EXPECT_EQ(ascii(start.parameters),
                      c.scheduler == 4 ? "-d 2008 12 25" : "calendar -vd -d20081225");
        }
    }
}

// The valid numbers are 1 to 4, and the values here include both direct neighbours, 0 and 5. The
// device calendar's file is listed as installed, so a refusal cannot be put down to a missing
// file.
TEST_F(SchedulerStart, AValueOutsideTheSchedulersStartsNothing) {
    g_installed = {u"poutlook.exe"};
    for (int32_t scheduler : {0, 5, -1, 12}) {
        EXPECT_FALSE(prepare(scheduler, 2008, 12, 25)) << scheduler;
        EXPECT_EQ(text(start.file), u"");
    }
    EXPECT_TRUE(g_probed.empty());
}

TEST_F(SchedulerStart, AnEmptyFolderLeavesTheBackslashPaths) {
    setFolder(folder, u"");
    g_installed = {u"\\SaiSuke2007\\Saisuke.exe"};
    ASSERT_TRUE(prepare(4, 2008, 3, 5));
    EXPECT_EQ(text(start.file), u"\\SaiSuke2007\\Saisuke.exe");
    EXPECT_EQ(ascii(start.parameters), "-d 2008 03 05");
}

// A folder of n characters, ending in its own name so that a shortened path would differ.
std::u16string folderOfLength(std::size_t n) {
    std::u16string path = u"C:\\";
    while (path.size() < n) {
        path += u'a';
    }
    return path;
}

TEST_F(SchedulerStart, APathBeyondTheFileBufferIsRefusedNotShortened) {
    // "\SaiSuke2007\Saisuke.exe" is 24 characters: a folder of 233 gives 257, the most that
    // fits with the null; 234 does not fit.
    std::u16string fits = folderOfLength(233) + u"\\SaiSuke2007\\Saisuke.exe";
    setFolder(folder, folderOfLength(233));
    g_installed = {fits};
    ASSERT_TRUE(prepare(4, 2008, 12, 25));
    EXPECT_EQ(text(start.file), fits);

    setFolder(folder, folderOfLength(234));
    g_installed.clear();
    g_probed.clear();
    // The path would be 234 + 24 = 258 characters, one more than fits. The refusal must come
    // before the presence test, because a shortened path could name a different file.
    EXPECT_FALSE(prepare(4, 2008, 12, 25));
    EXPECT_EQ(text(start.file), u"");
    EXPECT_TRUE(g_probed.empty()); // nothing shortened was even tested

    // The longest folder of all, 260 characters, with the longest file.
    setFolder(folder, folderOfLength(260));
    EXPECT_FALSE(prepare(3, 2008, 12, 25));
    EXPECT_FALSE(prepare(2, 2008, 12, 25));
    EXPECT_TRUE(g_probed.empty());

    // OffisnailDate: the first path (32 after the folder) fits, the fallback (33) does not.
    setFolder(folder, folderOfLength(225));
    g_probed.clear();
    // 225 + 32 = 257 fits, so the first path is tested and missed, as nothing is installed. The
    // fallback needs 225 + 33 = 258 and is refused without a test, which leaves exactly one
    // question in the log.
    EXPECT_FALSE(prepare(2, 2008, 12, 25));
    ASSERT_EQ(g_probed.size(), 1u);
    EXPECT_EQ(g_probed[0], folderOfLength(225) + u"\\OffisnailDate\\OffisnailDate.exe");

    // A folder buffer without a terminating null is no folder at all.
    std::fill(std::begin(folder), std::end(folder), u'a');
    g_probed.clear();
    EXPECT_FALSE(prepare(4, 2008, 12, 25));
    EXPECT_TRUE(g_probed.empty());
}

// The parameter string is the launch code in decimal, two characters long, taken from the constant
// shared with the other program, so the two sides cannot drift apart unnoticed.
TEST(LabelsmithStart, TheLaunchCodeIsItsParameterString) {
    char16_t folder[kProgramFilesCapacity] = {};
    setFolder(folder, u"\\Program Files");
    ProgramStart start;
    ASSERT_TRUE(prepareLabelsmithStart(start, folder));
    EXPECT_EQ(text(start.file), u"\\Program Files\\Moonleaf\\labelsmith.exe");
    EXPECT_EQ(ascii(start.parameters), std::to_string(kLaunchCode));
    EXPECT_EQ(ascii(start.parameters).size(), 2u);

    // "\Moonleaf\labelsmith.exe" is 24 characters too.
    setFolder(folder, folderOfLength(233));
    ASSERT_TRUE(prepareLabelsmithStart(start, folder));
    EXPECT_EQ(text(start.file), folderOfLength(233) + u"\\Moonleaf\\labelsmith.exe");
    setFolder(folder, folderOfLength(234));
    // The call before filled this same start, so the empty texts below show that a refusal clears
    // the file and the parameters alike.
    EXPECT_FALSE(prepareLabelsmithStart(start, folder));
    EXPECT_EQ(text(start.file), u"");
    EXPECT_EQ(text(start.parameters), u"");
}

} // namespace
