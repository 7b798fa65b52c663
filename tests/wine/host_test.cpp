// The stand-in Today host end to end: it finds the item through the registry, loads it by
// ordinal, waits for the shell, polls and stacks it.
#include "wine_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> lines; // every event but the clock's
    std::vector<std::string> clocks;
};

// The report's lines of the clock on the top bar ("clock HH:MM", one each time it is drawn
// showing another minute), taken out of the lines.
std::vector<std::string> takeClocks(std::vector<std::string>& lines) {
    std::vector<std::string> clocks;
    std::erase_if(lines, [&](const std::string& line) {
        if (line.rfind("clock ", 0) != 0) {
            return false;
        }
        clocks.push_back(line);
        return true;
    });
    return clocks;
}

HostRun runHost(const wchar_t* options) {
    std::wstring report = besideTests(L"host-report.txt");
    DeleteFileW(report.c_str());
    std::wstring command =
        L"\"" + besideTests(L"todayhost.exe") + L"\" --report \"" + report + L"\" " + options;
    HostRun run;
    run.exitCode = runProgram(command, 30000);
    run.lines = splitLines(readTextFile(report));
    run.clocks = takeClocks(run.lines);
    DeleteFileW(report.c_str());
    return run;
}

// The host started with its standard output and error going to files, as from a terminal.
struct HostOutput {
    int exitCode = -1;
    std::string out, err;
};
HostOutput runHostPrinting(const wchar_t* options) {
    const std::wstring outPath = besideTests(L"host-stdout.txt");
    const std::wstring errPath = besideTests(L"host-stderr.txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    HostOutput run;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring line = L"\"" + besideTests(L"todayhost.exe") + L"\" " + options;
    PROCESS_INFORMATION process{};
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        // A message box waiting for its OK would keep the host from ending.
        if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            run.exitCode = static_cast<int>(code);
        } else {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = readTextFile(outPath);
    run.err = readTextFile(errPath);
    DeleteFileW(outPath.c_str());
    DeleteFileW(errPath.c_str());
    return run;
}

size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class TodayHost : public ::testing::Test {
  protected:
    void SetUp() override {
        deleteItemKey();
        writeTodayItem(L"Moonleaf", besideTests(L"moonleaf.dll"), tlitCustom, 1, 20);
        // Items the host must pass over: one switched off, one that is not a custom item.
        writeTodayItem(L"Switched off", besideTests(L"missing-off.dll"), tlitCustom, 0, 10);
        writeTodayItem(L"Tasks", besideTests(L"missing-tasks.dll"), tlitTasks, 1, 5);
    }
    void TearDown() override {
        deleteTodayItem(L"Switched off");
        deleteTodayItem(L"Tasks");
        deleteItemKey();
    }
};

TEST_F(TodayHost, LoadsTheItemByOrdinalAndStacksItOnceTheShellIsReady) {
    HostRun run = runHost(L"--poll 100 --ready-delay 700 --quit-after 2500");
    ASSERT_EQ(run.exitCode, 0);
    const auto& lines = run.lines;
    ASSERT_FALSE(lines.empty());

    EXPECT_EQ(lines[0], "screen 480 640");
    size_t loaded = indexOf(lines, "load Moonleaf window");
    ASSERT_LT(loaded, lines.size());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("load Switched"), std::string::npos) << line;
        EXPECT_EQ(line.find("load Tasks"), std::string::npos) << line;
    }

    // Before the shell is ready every query answers FALSE and the height stays 0.
    size_t ready = indexOf(lines, "ready");
    ASSERT_LT(ready, lines.size());
    size_t queriesBefore = 0;
    for (size_t i = loaded + 1; i < ready; ++i) {
        EXPECT_EQ(lines[i], "query Moonleaf FALSE cyp=0");
        ++queriesBefore;
    }
    EXPECT_GE(queriesBefore, 2u);

    // The first query after it answers TRUE with the estimate; the host repaints the item, the
    // item has the host draw its background, and later queries answer FALSE.
    ASSERT_LT(ready + 1, lines.size());
    EXPECT_EQ(lines[ready + 1], "query Moonleaf TRUE cyp=170");
    size_t falseAfter = 0;
    bool watermark = false;
    for (size_t i = ready + 2; i < lines.size(); ++i) {
        if (lines[i].rfind("query", 0) == 0) {
            EXPECT_EQ(lines[i], "query Moonleaf FALSE cyp=170");
            ++falseAfter;
        } else if (lines[i].rfind("watermark", 0) == 0) {
            // The item strip sits under the host's title bar (52 pixels at 192 dots per inch).
            EXPECT_EQ(lines[i], "watermark 0 0 480 170 y=52");
            watermark = true;
        }
    }
    EXPECT_GE(falseAfter, 2u);
    EXPECT_TRUE(watermark);
    EXPECT_EQ(lines.back(), "exit");
    ASSERT_FALSE(run.clocks.empty()) << "the top bar shows the clock";
}

// With a fixed clock the top bar shows that time and never turns, the item's own import of the
// local time answers the clock's day (a Tuesday, 29 February 2028, at 23:59, a minute before the
// next day and month), and the report says when the screen has been drawn. With a command, the
// paint is reported once the dialog the command opened has been drawn as well.
TEST_F(TodayHost, AFixedClockIsWhatTheTopBarShowsAndTheItemReads) {
    struct Case {
        const wchar_t* options;
        const char* painted;
    } cases[] = {
        {L"--clock 2028-02-29T23:59 --poll 100 --ready-delay 300 --quit-after 2500", "painted"},
        {L"--clock 2028-02-29T23:59 --poll 100 --ready-delay 300 --quit-after 2500 --command 40016",
         "painted 2 windows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.options)));
        HostRun run = runHost(c.options);
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.clocks, std::vector<std::string>{"clock 23:59"});
        const size_t fixed = indexOf(run.lines, "clock-fixed Moonleaf 2028-02-29 2");
        const size_t loaded = indexOf(run.lines, "load Moonleaf window");
        const size_t ready = indexOf(run.lines, "ready");
        const size_t painted = indexOf(run.lines, c.painted);
        EXPECT_LT(fixed, loaded) << "the item had the clock before it started";
        EXPECT_LT(loaded, run.lines.size());
        EXPECT_LT(ready, painted);
        EXPECT_LT(painted, run.lines.size()) << "no '" << c.painted << "' in the report";
    }
}

// Started from a terminal, the host prints its options on --help and what is wrong with a bad
// command line, on the terminal and not in a message box, and ends at once.
TEST(TodayHostCommandLine, PrintsUsageAndErrorsWhereItWasStarted) {
    struct Case {
        const wchar_t* options;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {L"--help", 0, "usage: todayhost ", ""},
        {L"-h", 0, "usage: todayhost ", ""},
        {L"--colour dark", 2, "", "todayhost: unknown option '--colour'\nusage: todayhost "},
        {L"--poll", 2, "", "todayhost: option '--poll' needs a value\nusage: todayhost "},
        {L"--poll 0", 2, "", "todayhost: bad value '0' for option '--poll'\n"},
        {L"--text blue", 2, "", "todayhost: bad value 'blue' for option '--text'\n"},
        {L"--quit-after 10s", 2, "", "todayhost: bad value '10s' for option '--quit-after'\n"},
        {L"--command 65536", 2, "", "todayhost: bad value '65536' for option '--command'\n"},
        {L"--ready-delay 10 stray", 2, "", "todayhost: unknown option 'stray'\n"},
        {L"--clock 2027-02-29T10:00", 2, "", "todayhost: bad value '2027-02-29T10:00' for option"},
        {L"--clock 2027-01-04T24:00", 2, "", "todayhost: bad value '2027-01-04T24:00' for option"},
        {L"--clock 2027-1-04T10:00", 2, "", "todayhost: bad value '2027-1-04T10:00' for option"},
        {L"--clock 2027-01-04 10:00", 2, "", "todayhost: bad value '2027-01-04' for option"},
        {L"--clock 1600-12-31T10:00", 2, "", "todayhost: bad value '1600-12-31T10:00' for option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.options)));
        const HostOutput run = runHostPrinting(c.options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        EXPECT_EQ(c.out[0] == '\0', run.out.empty()) << run.out;
    }
    // Every line of the options fits the narrowest screen's message box, should one show them.
    for (const std::string& line : splitLines(runHostPrinting(L"--help").out)) {
        EXPECT_LE(line.size(), 60u) << line;
    }
}

// The host window of one process: an enumeration callback, which the platform calls with its own
// calling convention (a lambda would not convert to it on the 32-bit build).
struct HostSearch {
    DWORD process;
    HWND window;
};

BOOL CALLBACK findHostWindow(HWND window, LPARAM context) {
    auto& found = *reinterpret_cast<HostSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t kind[32] = L"";
    GetClassNameW(window, kind, 32);
    if (owner == found.process && lstrcmpW(kind, L"MoonleafTodayHost") == 0) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

// The clock on the host's top bar follows the time: it is drawn again when the minute turns.
// The host runs until its report shows the next minute (or a whole minute more has passed), and
// is then closed as a user closes it.
TEST_F(TodayHost, TheClockTurnsWithTheMinute) {
    const std::wstring report = besideTests(L"host-clock-report.txt");
    DeleteFileW(report.c_str());
    std::wstring line = L"\"" + besideTests(L"todayhost.exe") + L"\" --report \"" + report + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    SYSTEMTIME now;
    GetLocalTime(&now);
    const DWORD deadline = GetTickCount() + 120000 - (now.wSecond * 1000 + now.wMilliseconds);
    auto minutesOf = [](const std::string& clock) {
        return std::stoi(clock.substr(6, 2)) * 60 + std::stoi(clock.substr(9, 2));
    };
    std::vector<std::string> clocks;
    while (static_cast<LONG>(deadline - GetTickCount()) > 0) {
        std::vector<std::string> lines = splitLines(readTextFile(report));
        clocks = takeClocks(lines);
        if (clocks.size() >= 2) {
            break;
        }
        Sleep(250);
    }
    // The host window of this process, not of another test's host.
    HostSearch search{process.dwProcessId, nullptr};
    EnumWindows(findHostWindow, reinterpret_cast<LPARAM>(&search));
    if (search.window != nullptr) {
        PostMessageW(search.window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DeleteFileW(report.c_str());
    ASSERT_GE(clocks.size(), 2u) << "the clock was not drawn again after the minute";
    EXPECT_EQ((minutesOf(clocks[1]) - minutesOf(clocks[0]) + 1440) % 1440, 1)
        << clocks[0] << " then " << clocks[1];
}

} // namespace
